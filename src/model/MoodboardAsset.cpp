/*
 * Maps board images and their freestyle frames to JSON through one field list per type, shared by
 * reading and writing. A frame is decoded as a whole new value, whereas an asset is read into an
 * object the caller has already prepared.
 */
#include "model/MoodboardAsset.h"

#include "model/StoredJson.h"

namespace lumora {

namespace {

const auto moodboardFreestyleFrameFields = std::tuple{
    requiredField("x", &MoodboardFreestyleFrame::x),
    requiredField("y", &MoodboardFreestyleFrame::y),
    requiredField("width", &MoodboardFreestyleFrame::width),
    requiredField("height", &MoodboardFreestyleFrame::height),
};

// The frame as a whole is optional for an asset, but a frame that is present needs its four keys.
const auto moodboardAssetFields = std::tuple{
    field("id", &MoodboardAsset::id),
    requiredField("originalFilename", &MoodboardAsset::originalFilename),
    requiredField("storedRelativePath", &MoodboardAsset::storedRelativePath),
    field("externalFilePath", &MoodboardAsset::externalFilePath),
    field("byteCount", &MoodboardAsset::byteCount),
    field("importedAt", &MoodboardAsset::importedAt),
    field("starRating", &MoodboardAsset::starRating),
    field("colorTagName", &MoodboardAsset::colorTagName),
    field("pixelWidth", &MoodboardAsset::pixelWidth),
    field("pixelHeight", &MoodboardAsset::pixelHeight),
    field("dominantHue", &MoodboardAsset::dominantHue),
    field("dominantSaturation", &MoodboardAsset::dominantSaturation),
    field("dominantBrightness", &MoodboardAsset::dominantBrightness),
    field("freestyleFrame", &MoodboardAsset::freestyleFrame),
    field("freestyleZIndex", &MoodboardAsset::freestyleZIndex),
};

}  // namespace

void to_json(Json& json, const MoodboardFreestyleFrame& frame) {
    writeFields(json, frame, moodboardFreestyleFrameFields);
}

void from_json(const Json& json, MoodboardFreestyleFrame& frame) {
    frame = decodedFields(json, moodboardFreestyleFrameFields);
}

void to_json(Json& json, const MoodboardAsset& asset) {
    writeFields(json, asset, moodboardAssetFields);
}

// This is not a from_json overload, so the JSON library's get cannot build an asset by itself. The
// caller creates one, sets its id and import date, and then passes it in.
void readMoodboardAsset(const Json& json, MoodboardAsset& asset) {
    readFields(json, asset, moodboardAssetFields);
}

}  // namespace lumora
