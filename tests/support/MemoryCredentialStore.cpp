/*
 * Stores secrets in a map keyed by service and account, and lets a test script failures. Reads,
 * writes and removals take the lock and then pass through begin(), which logs the call and decides
 * whether it fails before the map is touched. Scripted failures stay in force until
 * clearFailures().
 */
#include "support/MemoryCredentialStore.h"

namespace lumora::platform {

// Expects mutex_ to be held by the caller. The call is logged first, so refused calls show up in
// calls() too. Unavailability outranks the scripted failures, and among those the earliest
// registered match wins: a general read failure added first hides a later one for a single
// account.
std::optional<CredentialStore::Error> MemoryCredentialStore::begin(Operation operation,
                                                                   const std::string& service,
                                                                   const std::string& account) {
    calls_.push_back(Call{operation, service, account});
    if (unavailable_) {
        return unavailable_;
    }
    for (const auto& failure : failures_) {
        if (failure.operation == operation && (!failure.account || *failure.account == account)) {
            return failure.error;
        }
    }
    return std::nullopt;
}

std::expected<std::optional<std::string>, CredentialStore::Error> MemoryCredentialStore::read(
    const std::string& service, const std::string& account) {
    std::lock_guard lock(mutex_);
    if (auto error = begin(Operation::read, service, account)) {
        return std::unexpected(std::move(*error));
    }
    const auto found = items_.find({service, account});
    if (found == items_.end()) {
        // A missing item is a successful read with an empty optional, which callers can tell apart
        // from an error.
        return std::optional<std::string>{};
    }
    return found->second;
}

std::expected<void, CredentialStore::Error> MemoryCredentialStore::write(
    const std::string& service, const std::string& account, const std::string& secret) {
    std::lock_guard lock(mutex_);
    if (auto error = begin(Operation::write, service, account)) {
        return std::unexpected(std::move(*error));
    }
    items_.insert_or_assign({service, account}, secret);
    return {};
}

std::expected<void, CredentialStore::Error> MemoryCredentialStore::remove(
    const std::string& service, const std::string& account) {
    std::lock_guard lock(mutex_);
    if (auto error = begin(Operation::remove, service, account)) {
        return std::unexpected(std::move(*error));
    }
    // Erasing an absent key does nothing, so removing an item that was never stored also succeeds.
    items_.erase({service, account});
    return {};
}

void MemoryCredentialStore::failOperation(Operation operation, Error error,
                                          std::optional<std::string> account) {
    std::lock_guard lock(mutex_);
    failures_.push_back(Failure{operation, std::move(account), std::move(error)});
}

void MemoryCredentialStore::makeUnavailable(const std::string& detail) {
    std::lock_guard lock(mutex_);
    unavailable_ = Error::unavailable(detail);
}

void MemoryCredentialStore::clearFailures() {
    std::lock_guard lock(mutex_);
    // Items and the call log are kept, so a test can let a retry succeed and still count the
    // earlier attempts.
    failures_.clear();
    unavailable_.reset();
}

std::map<std::pair<std::string, std::string>, std::string> MemoryCredentialStore::items() const {
    std::lock_guard lock(mutex_);
    return items_;
}

std::vector<MemoryCredentialStore::Call> MemoryCredentialStore::calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
}

}  // namespace lumora::platform
