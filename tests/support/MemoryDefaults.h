#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Defaults.h"
#include "support/FullDisk.h"

namespace lumora::platform {

// Defaults that live only as long as the object: for tests and for runs that must leave no
// trace. Given a write fault (a FullDisk's), a change it refuses is undone and its outcome says
// why, as the file's defaults do on a full disk.
class MemoryDefaults final : public Defaults {
public:
    std::optional<DefaultsValue> value(std::string_view key) const override;
    DefaultsWriteOutcome setValue(std::string_view key, DefaultsValue value) override;
    DefaultsWriteOutcome remove(std::string_view key) override;

    void setWriteFault(FullDisk::Fault fault) { writeFault_ = std::move(fault); }

private:
    DefaultsWriteOutcome refusal() const;

    mutable std::mutex mutex_;
    std::map<std::string, DefaultsValue, std::less<>> values_;
    FullDisk::Fault writeFault_;
};

}  // namespace lumora::platform
