#pragma once

#include <cstdint>

#include "model/JsonFwd.h"

namespace lumora {

enum class MoodboardLayoutMode { grid, masonry, freestyle };
LUMORA_RAW_VALUE_ENUM(MoodboardLayoutMode, {{MoodboardLayoutMode::grid, "grid"},
                                            {MoodboardLayoutMode::masonry, "masonry"},
                                            {MoodboardLayoutMode::freestyle, "freestyle"}})

enum class MoodboardCanvasColor { black, darkGray, lightGray, white };
LUMORA_RAW_VALUE_ENUM(MoodboardCanvasColor, {{MoodboardCanvasColor::black, "black"},
                                             {MoodboardCanvasColor::darkGray, "darkGray"},
                                             {MoodboardCanvasColor::lightGray, "lightGray"},
                                             {MoodboardCanvasColor::white, "white"}})

enum class MoodboardPageOrientation { portrait, landscape };
LUMORA_RAW_VALUE_ENUM(MoodboardPageOrientation,
                      {{MoodboardPageOrientation::portrait, "portrait"},
                       {MoodboardPageOrientation::landscape, "landscape"}})

// The layout of one contact-sheet board; these defaults are a board that has none stored.
// Reading limits every number to its range and reads a stored "masonry" as grid; writing
// always gives all twelve keys.
struct MoodboardSettings {
    MoodboardLayoutMode layoutMode = MoodboardLayoutMode::grid;
    double margin = 10;
    double imagePreviewScale = 1;
    MoodboardCanvasColor canvasColor = MoodboardCanvasColor::darkGray;
    std::int64_t gridColumns = 3;
    std::int64_t gridRows = 3;
    MoodboardPageOrientation pageOrientation = MoodboardPageOrientation::portrait;
    std::int64_t layoutSeed = 0;
    double nameFontSize = 11;
    bool showName = true;
    bool showStarRating = false;
    bool showColorTag = false;

    bool operator==(const MoodboardSettings&) const = default;
};

void to_json(Json& json, const MoodboardSettings& settings);
void from_json(const Json& json, MoodboardSettings& settings);

}  // namespace lumora
