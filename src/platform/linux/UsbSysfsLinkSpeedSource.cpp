/*
 * Turns the USB device directories below a root path into JSON records with link speed, product
 * name and serial number. Each readRecordTrees() call reads the files afresh and hands the
 * consumer one array, which is empty when nothing was found. Unreadable or blank attributes are
 * left out instead of failing the whole read.
 */
#include "platform/linux/UsbSysfsLinkSpeedSource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace lumora::platform {

namespace {

// sysfs attribute files are a line or two; a larger file is not the attribute we expect.
constexpr std::streamsize attributeLimit = 4096;

std::optional<std::string> attributeText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return std::nullopt;
    }
    std::string text(attributeLimit, '\0');
    stream.read(text.data(), attributeLimit);
    // A file shorter than the limit puts the stream in a failed state, so the byte count, not the
    // stream state, tells what was read.
    text.resize(static_cast<std::size_t>(stream.gcount()));
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isBlank(text.back())) {
        text.pop_back();
    }
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    text.erase(text.begin(), first);
    // A blank file counts as a missing attribute.
    if (text.empty()) {
        return std::nullopt;
    }
    return text;
}

// The speed file holds Mbit/s as a decimal such as "480", "5000" or "1.5".
std::optional<std::int64_t> bitsPerSecond(const std::string& megabits) {
    double value = 0;
    const auto* end = megabits.data() + megabits.size();
    const auto [stop, error] = std::from_chars(megabits.data(), end, value);
    // The whole text must be a number: "1.5" becomes 1500000 and "480" becomes 480000000, while
    // "480 M" is refused because parsing stops before the end.
    if (error != std::errc() || stop != end || !std::isfinite(value) || value < 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(std::llround(value * 1'000'000));
}

}  // namespace

UsbSysfsLinkSpeedSource::UsbSysfsLinkSpeedSource(std::filesystem::path root)
    : root_(std::move(root)) {}

void UsbSysfsLinkSpeedSource::readRecordTrees(const TreeConsumer& consumer) {
    consumer(deviceRecords());
}

nlohmann::json UsbSysfsLinkSpeedSource::deviceRecords() const {
    std::error_code error;
    std::vector<std::filesystem::path> devices;
    // An error while opening or advancing ends the loop without throwing and keeps the paths
    // gathered so far; a missing root gives none.
    for (std::filesystem::directory_iterator entry(root_, error), end; !error && entry != end;
         entry.increment(error)) {
        devices.push_back(entry->path());
    }
    // Directory order is unspecified, so sorting keeps the record order stable between reads.
    std::sort(devices.begin(), devices.end());

    auto records = nlohmann::json::array();
    for (const auto& device : devices) {
        const auto speed = attributeText(device / "speed");
        // Entries without a speed file, such as USB interfaces, are not devices with a link of
        // their own.
        if (!speed) {
            continue;
        }
        auto record = nlohmann::json::object();
        if (const auto bits = bitsPerSecond(*speed)) {
            record["UsbLinkSpeed"] = *bits;
        }
        if (const auto product = attributeText(device / "product")) {
            record["USB Product Name"] = *product;
        }
        if (const auto serial = attributeText(device / "serial")) {
            record["USB Serial Number"] = *serial;
        }
        // With an unparsable speed the record may still carry a product or serial; it is dropped
        // when it has none of the three.
        if (!record.empty()) {
            records.push_back(std::move(record));
        }
    }
    return records;
}

}  // namespace lumora::platform
