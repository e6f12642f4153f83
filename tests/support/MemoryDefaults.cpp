/*
 * Keeps settings in a map under a mutex, and asks an optional write fault for permission before a
 * change is made. A refused change therefore leaves the map as it was.
 */
#include "support/MemoryDefaults.h"

#include <cstring>

namespace lumora::platform {

std::optional<DefaultsValue> MemoryDefaults::value(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return std::nullopt;
    }
    return found->second;
}

// A default-constructed outcome means success; a fault's error number becomes a message through
// strerror.
DefaultsWriteOutcome MemoryDefaults::refusal() const {
    const auto error = writeFault_ ? writeFault_("defaults.json") : std::nullopt;
    if (!error) {
        return {};
    }
    return std::unexpected(std::string("\"defaults.json\": ") + std::strerror(*error));
}

DefaultsWriteOutcome MemoryDefaults::setValue(std::string_view key, DefaultsValue value) {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    // Storing an equal value is not a write, so it succeeds even while the fault would refuse
    // changes.
    if (found != values_.end() && found->second == value) {
        return {};
    }
    // The outcome is false when it carries an error, so this branch is the refused case.
    if (auto refused = refusal(); !refused) {
        return refused;
    }
    values_.insert_or_assign(std::string(key), std::move(value));
    return {};
}

DefaultsWriteOutcome MemoryDefaults::remove(std::string_view key) {
    std::lock_guard lock(mutex_);
    const auto found = values_.find(key);
    if (found == values_.end()) {
        return {};
    }
    if (auto refused = refusal(); !refused) {
        return refused;
    }
    values_.erase(found);
    return {};
}

}  // namespace lumora::platform
