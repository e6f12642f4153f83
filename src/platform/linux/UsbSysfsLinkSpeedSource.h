#pragma once

#include <filesystem>

#include "platform/UsbLinkSpeedSource.h"

namespace lumora::platform {

// The kernel's USB devices under sysfs, one record per device folder that reports a speed:
// "USB Product Name" and "USB Serial Number" from its product and serial files, "UsbLinkSpeed"
// in bits per second from its speed file (which holds Mbit/s). Interface folders ("1-1:1.0")
// carry no speed and are left out. The records form one list, ordered by folder name.
class UsbSysfsLinkSpeedSource final : public UsbLinkSpeedSource {
public:
    static constexpr const char* defaultRoot = "/sys/bus/usb/devices";

    explicit UsbSysfsLinkSpeedSource(std::filesystem::path root = defaultRoot);

    void readRecordTrees(const TreeConsumer& consumer) override;

    // The list of device records; empty when the folder cannot be read.
    nlohmann::json deviceRecords() const;

private:
    std::filesystem::path root_;
};

}  // namespace lumora::platform
