#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lumora {

// One image of a Capture One album as the contact sheet imports it.
struct MoodboardLiveImageImport {
    std::filesystem::path fileURL;
    std::string filename;
    std::optional<std::int64_t> starRating;
    // "Red" to "Purple"; none for an untagged image.
    std::optional<std::string> colorTagName;
    std::optional<std::int64_t> pixelWidth;
    std::optional<std::int64_t> pixelHeight;

    bool operator==(const MoodboardLiveImageImport&) const = default;
};

}  // namespace lumora
