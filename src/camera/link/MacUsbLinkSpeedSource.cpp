/*
 * Reads the Mac's USB device tree from command line tools and hands it to a consumer as JSON.
 * ioreg is asked first, and system_profiler runs only when the first gave no readable tree or the
 * consumer did not accept it.
 */
#include "camera/link/MacUsbLinkSpeedSource.h"

#include "camera/link/PropertyListReader.h"

namespace lumora {

MacUsbLinkSpeedSource::MacUsbLinkSpeedSource(platform::ProcessRunner& runner) : runner_(runner) {}

void MacUsbLinkSpeedSource::readRecordTrees(const TreeConsumer& consumer) {
    if (const auto ioreg = ioregUSBOutput()) {
        if (const auto tree = readPropertyList(*ioreg); tree && consumer(*tree)) {
            return;
        }
    }
    if (const auto profile = systemProfilerUSBOutput()) {
        // Parsing with exceptions turned off yields a discarded value for malformed output, which
        // is then skipped. The consumer's answer is ignored here because no further source
        // follows.
        const auto tree = nlohmann::json::parse(*profile, nullptr, false);
        if (!tree.is_discarded()) {
            consumer(tree);
        }
    }
}

std::optional<std::string> MacUsbLinkSpeedSource::ioregUSBOutput() {
    return toolOutput("/usr/sbin/ioreg", {"-p", "IOUSB", "-a", "-l", "-w", "0"});
}

std::optional<std::string> MacUsbLinkSpeedSource::systemProfilerUSBOutput() {
    return toolOutput("/usr/sbin/system_profiler",
                      {"SPUSBDataType", "-json", "-detailLevel", "mini"});
}

std::optional<std::string> MacUsbLinkSpeedSource::toolOutput(
    const char* executable, const std::vector<std::string>& arguments) {
    auto result = runner_.run(executable, arguments, {},
                              platform::ProcessRunner::standardOutputLimit, toolTimeout);
    // A tool that could not be run and one that reported failure look the same to the caller: no
    // output, so the next source gets its turn.
    if (!result || !result->succeeded()) {
        return std::nullopt;
    }
    return std::move(result->output);
}

}  // namespace lumora
