/*
 * Reads, stores and deletes secrets in the user's keyring through libsecret's blocking calls. Each
 * operation first checks that service and account can serve as attributes, then passes them with
 * the shared schema, which the constructor fills in once. Failures come back as values: the GError
 * is taken into an owning pointer and turned into either an unavailable or a failed error. A
 * missing credential is not a failure for reading or removing.
 */
#include "platform/linux/SecretServiceCredentialStore.h"

#include <fmt/format.h>
#include <libsecret/secret.h>

#include <string_view>

namespace lumora::platform {

namespace {

struct ErrorRelease {
    void operator()(GError* error) const { g_error_free(error); }
};
using OwnedError = std::unique_ptr<GError, ErrorRelease>;

struct ValueRelease {
    void operator()(SecretValue* value) const { secret_value_unref(value); }
};
using OwnedValue = std::unique_ptr<SecretValue, ValueRelease>;

// libsecret refuses attributes that are not UTF-8 with a warning on standard error and no
// error value, and a NUL would cut the text short; both are caught here instead.
bool isAttributeText(const std::string& text) {
    return text.find('\0') == std::string::npos &&
           g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr);
}

// Returns the error to hand back, or nullopt when both texts are usable. It has to run before any
// c_str() call, because libsecret sees the attributes only up to the first NUL.
std::optional<CredentialStore::Error> invalidAttributes(const std::string& service,
                                                        const std::string& account) {
    if (isAttributeText(service) && isAttributeText(account)) {
        return std::nullopt;
    }
    return CredentialStore::Error::failed(
        "The credential's service and account must be UTF-8 text without NUL characters.");
}

// Bus and connection failures (including a failed bus autolaunch) mean no secret service can
// be reached; a keyring that stays locked is just as out of reach. Anything else is the service
// refusing this request.
bool isOutOfReach(const GError* error) {
    return error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR ||
           error->domain == G_SPAWN_ERROR || error->domain == G_SPAWN_EXIT_ERROR ||
           (error->domain == SECRET_ERROR && error->code == SECRET_ERROR_IS_LOCKED);
}

CredentialStore::Error describe(const GError* error, std::string_view action) {
    // The error may be null; it then reads as "unknown error" and counts as a refused request, not
    // as an unreachable service.
    const std::string detail = error && error->message ? error->message : "unknown error";
    const bool outOfReach = error && isOutOfReach(error);
    if (outOfReach) {
        return CredentialStore::Error::unavailable(detail);
    }
    return CredentialStore::Error::failed(
        fmt::format("The system keyring could not {} the credential: {}", action, detail));
}

}  // namespace

// Wraps the libsecret struct so that the header can declare it without including libsecret.
struct SecretServiceCredentialStore::Schema {
    SecretSchema schema{};
};

SecretServiceCredentialStore::SecretServiceCredentialStore(const std::string& applicationID)
    : schemaName_(applicationID + ".Credential"), schema_(std::make_unique<Schema>()) {
    // The schema borrows this pointer, so schemaName_ must stay unchanged for as long as schema_
    // is used.
    schema_->schema.name = schemaName_.c_str();
    schema_->schema.flags = SECRET_SCHEMA_NONE;
    schema_->schema.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema_->schema.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    // The entry with a null name ends the attribute list.
    schema_->schema.attributes[2] = {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING};
}

// Defined here because unique_ptr needs the complete Schema type to delete it.
SecretServiceCredentialStore::~SecretServiceCredentialStore() = default;

std::expected<std::optional<std::string>, CredentialStore::Error>
SecretServiceCredentialStore::read(const std::string& service, const std::string& account) {
    if (auto invalid = invalidAttributes(service, account)) {
        return std::unexpected(std::move(*invalid));
    }
    GError* rawError = nullptr;
    // The attributes are passed as name and value pairs, and the final nullptr ends that list;
    // without it libsecret would read on past the arguments.
    OwnedValue value(secret_password_lookup_binary_sync(&schema_->schema, nullptr, &rawError,
                                                        "service", service.c_str(), "account",
                                                        account.c_str(), nullptr));
    OwnedError error(rawError);
    if (error) {
        return std::unexpected(describe(error.get(), "read"));
    }
    // No value and no error means that no item matches: a successful result holding an empty
    // optional, which callers can tell apart from a failure.
    if (!value) {
        return std::optional<std::string>{};
    }
    gsize length = 0;
    const gchar* bytes = secret_value_get(value.get(), &length);
    // Built from pointer and length, so a secret containing NUL bytes comes back whole.
    return std::optional<std::string>(std::string(bytes ? bytes : "", bytes ? length : 0));
}

std::expected<void, CredentialStore::Error> SecretServiceCredentialStore::write(
    const std::string& service, const std::string& account, const std::string& secret) {
    if (auto invalid = invalidAttributes(service, account)) {
        return std::unexpected(std::move(*invalid));
    }
    // A secret may be arbitrary bytes. With an explicit length g_utf8_validate also rejects NUL,
    // so the three bytes 'a', NUL, 'b' are stored as application/octet-stream, while "abc" is
    // text/plain.
    const bool isText = g_utf8_validate(secret.data(), static_cast<gssize>(secret.size()), nullptr);
    OwnedValue value(secret_value_new(secret.data(), static_cast<gssize>(secret.size()),
                                      isText ? "text/plain" : "application/octet-stream"));
    const auto label = fmt::format("Lumora credential for {} (account {})", service, account);
    GError* rawError = nullptr;
    // Storing with the same attributes replaces the existing item's secret.
    const bool stored = secret_password_store_binary_sync(
        &schema_->schema, SECRET_COLLECTION_DEFAULT, label.c_str(), value.get(), nullptr, &rawError,
        "service", service.c_str(), "account", account.c_str(), nullptr);
    OwnedError error(rawError);
    // The boolean decides here, not the error pointer, so a failed store is reported even if no
    // error was set.
    if (!stored) {
        return std::unexpected(describe(error.get(), "store"));
    }
    return {};
}

std::expected<void, CredentialStore::Error> SecretServiceCredentialStore::remove(
    const std::string& service, const std::string& account) {
    if (auto invalid = invalidAttributes(service, account)) {
        return std::unexpected(std::move(*invalid));
    }
    GError* rawError = nullptr;
    // No error with a false result means there was nothing to remove.
    secret_password_clear_sync(&schema_->schema, nullptr, &rawError, "service", service.c_str(),
                               "account", account.c_str(), nullptr);
    OwnedError error(rawError);
    if (error) {
        return std::unexpected(describe(error.get(), "remove"));
    }
    return {};
}

}  // namespace lumora::platform
