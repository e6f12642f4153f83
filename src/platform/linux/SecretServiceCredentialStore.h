#pragma once

#include <memory>
#include <string>

#include "platform/CredentialStore.h"

namespace lumora::platform {

// Credentials in the user's keyring through the freedesktop Secret Service (libsecret). Items
// carry a schema named after the application with the string attributes "service" and
// "account", and are created in the default collection. Every call talks to the service
// synchronously; when the session bus or the keyring service cannot be reached, or the keyring
// stays locked, calls fail with `Error::Kind::unavailable`.
class SecretServiceCredentialStore final : public CredentialStore {
public:
    // The application's reverse-DNS identifier names the item schema.
    explicit SecretServiceCredentialStore(const std::string& applicationID);
    ~SecretServiceCredentialStore() override;

    std::expected<std::optional<std::string>, Error> read(const std::string& service,
                                                          const std::string& account) override;
    std::expected<void, Error> write(const std::string& service, const std::string& account,
                                     const std::string& secret) override;
    std::expected<void, Error> remove(const std::string& service,
                                      const std::string& account) override;

    const std::string& schemaName() const { return schemaName_; }

private:
    struct Schema;

    std::string schemaName_;
    std::unique_ptr<Schema> schema_;
};

}  // namespace lumora::platform
