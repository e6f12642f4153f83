#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Defaults.h"

namespace lumora::platform {

// Defaults that live only as long as the object: for tests and for runs that must leave no
// trace.
class MemoryDefaults final : public Defaults {
public:
    std::optional<DefaultsValue> value(std::string_view key) const override;
    void setValue(std::string_view key, DefaultsValue value) override;
    void remove(std::string_view key) override;

private:
    mutable std::mutex mutex_;
    std::map<std::string, DefaultsValue, std::less<>> values_;
};

}  // namespace lumora::platform
