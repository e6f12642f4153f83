#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/CredentialStore.h"

namespace lumora::platform {

// A credential store in memory for tests, which can be told to fail.
class MemoryCredentialStore final : public CredentialStore {
public:
    enum class Operation { read, write, remove };

    struct Call {
        Operation operation = Operation::read;
        std::string service;
        std::string account;

        bool operator==(const Call&) const = default;
    };

    std::expected<std::optional<std::string>, Error> read(const std::string& service,
                                                          const std::string& account) override;
    std::expected<void, Error> write(const std::string& service, const std::string& account,
                                     const std::string& secret) override;
    std::expected<void, Error> remove(const std::string& service,
                                      const std::string& account) override;

    // Every later call of the operation fails with the error: for the one account when one is
    // given, otherwise for all. Failed calls change nothing.
    void failOperation(Operation operation, Error error,
                       std::optional<std::string> account = std::nullopt);
    // Every call fails as if no keyring could be reached.
    void makeUnavailable(const std::string& detail = "no secret service on the session bus");
    void clearFailures();

    // The items held, by service and account, and the calls made so far (failed ones too).
    std::map<std::pair<std::string, std::string>, std::string> items() const;
    std::vector<Call> calls() const;

private:
    struct Failure {
        Operation operation = Operation::read;
        std::optional<std::string> account;
        Error error;
    };

    std::optional<Error> begin(Operation operation, const std::string& service,
                               const std::string& account);

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, std::string>, std::string> items_;
    std::vector<Failure> failures_;
    std::optional<Error> unavailable_;
    std::vector<Call> calls_;
};

}  // namespace lumora::platform
