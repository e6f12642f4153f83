#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/JsonFwd.h"

namespace lumora {

// The camera value an exposure bracket varies.
enum class ExposureBracketDriver { iso, shutter };
LUMORA_RAW_VALUE_ENUM(ExposureBracketDriver, {{ExposureBracketDriver::iso, "iso"},
                                              {ExposureBracketDriver::shutter, "shutter"}})

// The order of the exposures of a bracket.
enum class ExposureBracketOrder { lowNeutralHigh, neutralLowHigh, lowHighNeutral };
LUMORA_RAW_VALUE_ENUM(ExposureBracketOrder,
                      {{ExposureBracketOrder::lowNeutralHigh, "lowNeutralHigh"},
                       {ExposureBracketOrder::neutralLowHigh, "neutralLowHigh"},
                       {ExposureBracketOrder::lowHighNeutral, "lowHighNeutral"}})

// Exposure offsets (in steps) in the order's sequence. The two orders that move the neutral
// exposure put exactly one 0 first or last, however many the input held.
std::vector<int> arrange(ExposureBracketOrder order, const std::vector<int>& offsets);

// Where the plate affix goes in a capture's name.
enum class PlateAffixPosition { prefix, suffix };
LUMORA_RAW_VALUE_ENUM(PlateAffixPosition, {{PlateAffixPosition::prefix, "prefix"},
                                           {PlateAffixPosition::suffix, "suffix"}})

struct FocusBracketOptions {
    int shotCount = 6;
    int focusStep = 1;
    // A larger focus move per step.
    bool doubleTapStepTwo = false;
    bool useAffixNaming = true;
    std::string namingTemplate;
    std::string prefix;
    std::string suffix;
    bool useTwoDigitCounter = false;
    int focusCounterValue = 1;
    // The affix goes in front of Capture One's trailing counter rather than at the end.
    bool insertAffixBeforeCounter = true;
    // Capture One colour tag set on each capture; none sets no tag.
    std::optional<int> colorTag;
    bool openInHeliconFocus = false;
    bool openLiveView = true;
    bool resetFocusWhenComplete = true;

    bool operator==(const FocusBracketOptions&) const = default;
};

void to_json(Json& json, const FocusBracketOptions& options);
// Every key is optional.
void from_json(const Json& json, FocusBracketOptions& options);

struct ExposureBracketOptions {
    int shotCount = 7;
    // Steps of the camera's value list between shots.
    int incrementClicks = 1;
    ExposureBracketDriver driver = ExposureBracketDriver::iso;
    ExposureBracketOrder order = ExposureBracketOrder::lowNeutralHigh;
    bool useAffixNaming = true;
    std::string namingTemplate;
    std::string prefix;
    std::string suffix;
    bool includeExposureIndicator = false;
    bool insertAffixBeforeCounter = true;
    std::optional<int> colorTag;

    bool operator==(const ExposureBracketOptions&) const = default;
};

void to_json(Json& json, const ExposureBracketOptions& options);
// Every key but "colorTag" is required.
void from_json(const Json& json, ExposureBracketOptions& options);

struct PlateCaptureOptions {
    bool useAffixNaming = true;
    PlateAffixPosition affixPosition = PlateAffixPosition::suffix;
    std::string affixText;
    bool insertAffixBeforeCounter = true;
    std::optional<int> colorTag;

    bool operator==(const PlateCaptureOptions&) const = default;
};

void to_json(Json& json, const PlateCaptureOptions& options);
// Every key but "colorTag" is required.
void from_json(const Json& json, PlateCaptureOptions& options);

}  // namespace lumora
