#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace lumora {

struct ImagePixelSize {
    std::int64_t width = 0;
    std::int64_t height = 0;

    bool operator==(const ImagePixelSize&) const = default;
};

// Reads an image file's pixel size from its header; none when the file gives none.
using ImagePixelSizeReader =
    std::function<std::optional<ImagePixelSize>(const std::filesystem::path& file)>;

}  // namespace lumora
