/*
 * Splits a session's images by capture folder and tallies their ratings and colour tags. The
 * constructor does this once: it filters the images with isPathInside, then runs metadataCount
 * over the full list and over the filtered one. Changing images or capturePath afterwards does not
 * update the derived members, so a new inventory has to be built instead.
 */
#include "model/SelectFilterInventory.h"

#include <set>
#include <tuple>

#include "model/CaptureOneSessionDescriptor.h"
#include "model/detail/EquivalentValues.h"
#include "text/Text.h"

namespace lumora {

bool SelectFilterImage::operator==(const SelectFilterImage& other) const {
    return detail::equivalentFields(std::tie(path, rating, colorTag),
                                    std::tie(other.path, other.rating, other.colorTag));
}

SelectFilterInventory::SelectFilterInventory(std::vector<SelectFilterImage> images,
                                             std::optional<std::string> capturePath)
    : images(std::move(images)), capturePath(std::move(capturePath)) {
    // The parameters have the same names as the members and are already moved from, so the body
    // must reach the members through this.
    if (this->capturePath && !this->capturePath->empty()) {
        for (const auto& image : this->images) {
            if (isPathInside(image.path, this->capturePath)) {
                captureImages.push_back(image);
            }
        }
    }
    // Has to follow the loop, which fills captureImages.
    sessionMetadata = metadataCount(this->images);
    captureMetadata = metadataCount(captureImages);
}

// Sets of canonical paths do the counting, so repeats collapse. A path listed once with rating 3
// and once with rating 4 adds 1 to each rating but only 1 to the file count; the rating counts can
// therefore add up to more than the files.
FolderCount SelectFilterInventory::metadataCount(const std::vector<SelectFilterImage>& images) {
    std::set<std::string> paths;
    std::map<int, std::set<std::string>> pathsByRating;
    std::map<int, std::set<std::string>> pathsByColorTag;
    for (const auto& image : images) {
        auto path = text::canonical(image.path);
        pathsByRating[image.rating].insert(path);
        pathsByColorTag[image.colorTag].insert(path);
        // The last use of the path, so it may be moved; the two inserts above needed copies.
        paths.insert(std::move(path));
    }
    FolderCount count = FolderCount::empty();
    count.fileCount = int(paths.size());
    count.imageCount = int(paths.size());
    for (const auto& [rating, ratedPaths] : pathsByRating) {
        count.ratingCounts[rating] = int(ratedPaths.size());
    }
    for (const auto& [colorTag, taggedPaths] : pathsByColorTag) {
        count.colorTagCounts[colorTag] = int(taggedPaths.size());
    }
    return count;
}

bool SelectFilterInventory::operator==(const SelectFilterInventory& other) const {
    return detail::equivalentFields(
        std::tie(images, capturePath, captureImages, sessionMetadata, captureMetadata),
        std::tie(other.images, other.capturePath, other.captureImages, other.sessionMetadata,
                 other.captureMetadata));
}

bool isPathInside(std::string_view path, const std::optional<std::string>& root) {
    if (!root || root->empty()) {
        return false;
    }
    // Canonical forms, so that a decomposed accent in one of them does not hide the match.
    const auto standardizedRoot = standardizedPath(text::canonical(*root));
    const auto standardized = standardizedPath(text::canonical(path));
    if (standardized == standardizedRoot) {
        return true;
    }
    // The trailing slash makes the match end at a folder name: "/Shoot/" is a prefix of
    // "/Shoot/a.raw" but not of "/Shoot2/a.raw". The root "/" already ends in one, and "//" would
    // match none of its ordinary children.
    const auto prefix = standardizedRoot == "/" ? standardizedRoot : standardizedRoot + "/";
    return standardized.starts_with(prefix);
}

}  // namespace lumora
