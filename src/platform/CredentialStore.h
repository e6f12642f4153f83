#pragma once

#include <expected>
#include <optional>
#include <string>

namespace lumora::platform {

// Generic passwords by service and account (the system's secret store). Secrets never pass
// through files of ours and are never logged.
class CredentialStore {
public:
    struct Error {
        enum class Kind { unavailable, failed };
        Kind kind = Kind::failed;
        std::string message;
    };

    virtual ~CredentialStore() = default;
    // No value when the item does not exist.
    virtual std::expected<std::optional<std::string>, Error> read(const std::string& service,
                                                                  const std::string& account) = 0;
    // Adds the item or replaces its secret.
    virtual std::expected<void, Error> write(const std::string& service, const std::string& account,
                                             const std::string& secret) = 0;
    // Removing an item that does not exist succeeds.
    virtual std::expected<void, Error> remove(const std::string& service,
                                              const std::string& account) = 0;
};

}  // namespace lumora::platform
