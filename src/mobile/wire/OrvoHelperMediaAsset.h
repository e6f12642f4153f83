/*
 * Describes one media file or image, with its preview as an optional part, so an entry can travel
 * without picture data.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>

#include "mobile/wire/WireBytes.h"
#include "model/StoredFields.h"
#include "model/Uuid.h"

namespace lumora {

// One reference, call-sheet or shot-list file, or one contact-sheet image. Identity: id.
struct OrvoHelperMediaAsset {
    Uuid id;
    std::string filename;
    // Upper case; empty without one.
    std::string fileExtension;
    std::int64_t byteCount = 0;
    // A JPEG preview.
    std::optional<WireBytes> previewData;
    // No rating and a rating of 0 are different values: an asset without one does not equal an
    // asset that holds 0.
    std::optional<std::int64_t> starRating;
    std::optional<std::string> colorTagName;
    // Width and height are independent optionals, so either can arrive alone; check both before
    // computing a ratio.
    std::optional<std::int64_t> pixelWidth;
    std::optional<std::int64_t> pixelHeight;

    bool operator==(const OrvoHelperMediaAsset&) const = default;
};

// The five optional members use field, so a message may leave out their keys.
inline auto recordFields(std::type_identity<OrvoHelperMediaAsset>) {
    using Asset = OrvoHelperMediaAsset;
    return std::tuple{
        requiredField("id", &Asset::id),
        requiredField("filename", &Asset::filename),
        requiredField("fileExtension", &Asset::fileExtension),
        requiredField("byteCount", &Asset::byteCount),
        field("previewData", &Asset::previewData),
        field("starRating", &Asset::starRating),
        field("colorTagName", &Asset::colorTagName),
        field("pixelWidth", &Asset::pixelWidth),
        field("pixelHeight", &Asset::pixelHeight),
    };
}

}  // namespace lumora
