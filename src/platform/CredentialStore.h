#pragma once

#include <expected>
#include <optional>
#include <string>

namespace lumora::platform {

// Generic passwords by service and account (the system's secret store). Secrets never pass
// through files of ours and are never logged.
//
// Items are stored for this user on this machine only: on Linux they go to the default
// collection of the user's keyring, which is unlocked with the login session and never
// synchronised elsewhere; that is the nearest counterpart of a password readable after the
// first unlock on this device only.
class CredentialStore {
public:
    struct Error {
        // `unavailable`: no secret store can be reached (no session bus, no keyring service,
        // a locked keyring); `failed`: the store answered with an error.
        enum class Kind { unavailable, failed };
        Kind kind = Kind::failed;
        std::string message;

        bool operator==(const Error&) const = default;

        // "The system keyring is not available: <detail>"
        static Error unavailable(const std::string& detail);
        static Error failed(std::string message) { return Error{Kind::failed, std::move(message)}; }
    };

    virtual ~CredentialStore() = default;
    // No value when the item does not exist. The secret comes back byte for byte as written.
    virtual std::expected<std::optional<std::string>, Error> read(const std::string& service,
                                                                  const std::string& account) = 0;
    // Adds the item or replaces its secret (update, or add when there is none to update).
    virtual std::expected<void, Error> write(const std::string& service, const std::string& account,
                                             const std::string& secret) = 0;
    // Removes every item of the service and account. Removing an item that does not exist
    // succeeds.
    virtual std::expected<void, Error> remove(const std::string& service,
                                              const std::string& account) = 0;
};

inline CredentialStore::Error CredentialStore::Error::unavailable(const std::string& detail) {
    return Error{Kind::unavailable, "The system keyring is not available: " + detail};
}

}  // namespace lumora::platform
