#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/FolderCount.h"

namespace lumora {

// One image of a session with its star rating and colour tag.
struct SelectFilterImage {
    // The image file's absolute path.
    std::string path;
    int rating = 0;
    int colorTag = 0;

    bool operator==(const SelectFilterImage& other) const;
};

// Every image of a session as its catalogue lists them, split by the capture folder. Held in
// memory only.
struct SelectFilterInventory {
    std::vector<SelectFilterImage> images;
    // The folder the inventory was split by, unchanged.
    std::optional<std::string> capturePath;
    // The images inside capturePath, in the order of images.
    std::vector<SelectFilterImage> captureImages;
    FolderCount sessionMetadata;
    FolderCount captureMetadata;

    SelectFilterInventory() = default;
    SelectFilterInventory(std::vector<SelectFilterImage> images,
                          std::optional<std::string> capturePath);

    // The rating and colour-tag tallies of the images, each distinct path counted once per
    // rating and per colour tag it occurs with.
    static FolderCount metadataCount(const std::vector<SelectFilterImage>& images);

    bool operator==(const SelectFilterInventory& other) const;
};

// Whether the path is the root or lies below it, both standardized; an absent or empty root
// contains nothing, and "/Shoot2" is not inside "/Shoot".
bool isPathInside(std::string_view path, const std::optional<std::string>& root);

}  // namespace lumora
