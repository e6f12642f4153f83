#pragma once

#include <optional>
#include <string>

#include "platform/ProcessRunner.h"
#include "platform/UsbLinkSpeedSource.h"

namespace lumora {

// The macOS registry through its two tools: ioreg's USB plane as a property list first, then
// system_profiler's USB report as JSON, each bounded to 4 s and 64 MiB.
class MacUsbLinkSpeedSource final : public platform::UsbLinkSpeedSource {
public:
    static constexpr double toolTimeout = 4;

    explicit MacUsbLinkSpeedSource(platform::ProcessRunner& runner);

    void readRecordTrees(const TreeConsumer& consumer) override;

    // A tool's standard output, only when it ran to an exit status of 0.
    std::optional<std::string> ioregUSBOutput();
    std::optional<std::string> systemProfilerUSBOutput();

private:
    std::optional<std::string> toolOutput(const char* executable,
                                          const std::vector<std::string>& arguments);

    platform::ProcessRunner& runner_;
};

}  // namespace lumora
