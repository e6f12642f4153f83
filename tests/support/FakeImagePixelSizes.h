#pragma once

#include <filesystem>
#include <map>
#include <optional>

#include "references/ImagePixelSize.h"

namespace lumora::testing {

// Pixel sizes by file path, as an image header would give them; other files have none.
class FakeImagePixelSizes {
public:
    void set(const std::filesystem::path& file, ImagePixelSize size) { sizes_[file] = size; }

    ImagePixelSizeReader reader() const {
        return [this](const std::filesystem::path& file) -> std::optional<ImagePixelSize> {
            const auto found = sizes_.find(file);
            return found == sizes_.end() ? std::nullopt : std::optional(found->second);
        };
    }

private:
    std::map<std::filesystem::path, ImagePixelSize> sizes_;
};

}  // namespace lumora::testing
