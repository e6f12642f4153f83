#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "model/Date.h"
#include "model/JsonFwd.h"
#include "model/Uuid.h"

namespace lumora {

// The place of an image on a freestyle board; all four keys are required.
struct MoodboardFreestyleFrame {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    bool operator==(const MoodboardFreestyleFrame&) const = default;
};

void to_json(Json& json, const MoodboardFreestyleFrame& frame);
void from_json(const Json& json, MoodboardFreestyleFrame& frame);

// One image of a contact-sheet board: an album file outside the library (its absolute path)
// or a copy inside it (its path relative to the root; empty for an image only ever synced).
struct MoodboardAsset {
    Uuid id;
    std::string originalFilename;
    std::string storedRelativePath;
    std::optional<std::string> externalFilePath;
    std::int64_t byteCount = 0;
    Date importedAt{};
    std::optional<std::int64_t> starRating;
    std::optional<std::string> colorTagName;
    std::optional<std::int64_t> pixelWidth;
    std::optional<std::int64_t> pixelHeight;
    // Carried over and written back as read; nothing computes them.
    std::optional<double> dominantHue;
    std::optional<double> dominantSaturation;
    std::optional<double> dominantBrightness;
    std::optional<MoodboardFreestyleFrame> freestyleFrame;
    std::int64_t freestyleZIndex = 0;

    bool operator==(const MoodboardAsset&) const = default;
};

void to_json(Json& json, const MoodboardAsset& asset);
// Reads the stored keys over the values the entry already holds: a missing "id" or
// "importedAt" keeps the identity and date the reader chose for it. "originalFilename" and
// "storedRelativePath" are required.
void readMoodboardAsset(const Json& json, MoodboardAsset& asset);

}  // namespace lumora
