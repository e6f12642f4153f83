#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/CaptureModeOptions.h"

// Named, stored copies of the options of one capture mode. Optional fields may be missing from
// the file (older presets); applying a preset fills them in. The raw texts of the driver, the
// order and the affix position are kept as stored: an unknown one applies the default.
namespace lumora {

struct ExposureBracketPreset {
    std::string id;
    std::string name;
    int shotCount = 0;
    int incrementClicks = 0;
    std::string driverRawValue;
    std::optional<std::string> orderRawValue;
    std::optional<bool> useAffixNaming;
    std::optional<std::string> namingTemplate;
    std::string prefix;
    std::string suffix;
    std::optional<bool> includeExposureIndicator;
    std::optional<bool> insertAffixBeforeCounter;
    std::optional<int> colorTag;

    static ExposureBracketPreset from(std::string id, std::string name,
                                      const ExposureBracketOptions& options);
    // What selecting the preset sets.
    ExposureBracketOptions options() const;

    bool operator==(const ExposureBracketPreset&) const = default;
};

struct FocusBracketPreset {
    std::string id;
    std::string name;
    int shotCount = 0;
    int focusStep = 0;
    std::optional<bool> doubleTapStepTwo;
    std::optional<bool> useAffixNaming;
    std::optional<std::string> namingTemplate;
    std::string prefix;
    std::string suffix;
    std::optional<bool> useTwoDigitCounter;
    std::optional<int> focusCounterValue;
    std::optional<bool> insertAffixBeforeCounter;
    std::optional<int> colorTag;
    // Kept because the file format has it; always written false and never applied.
    bool openInHeliconFocus = false;
    std::optional<bool> openLiveView;
    std::optional<bool> resetFocusWhenComplete;

    static FocusBracketPreset from(std::string id, std::string name,
                                   const FocusBracketOptions& options);
    FocusBracketOptions options() const;

    bool operator==(const FocusBracketPreset&) const = default;
};

struct PlateProtocolPreset {
    std::string id;
    std::string name;
    std::optional<bool> useAffixNaming;
    std::string affixPositionRawValue;
    std::string affixText;
    std::optional<bool> insertAffixBeforeCounter;
    std::optional<int> colorTag;

    static PlateProtocolPreset from(std::string id, std::string name,
                                    const PlateCaptureOptions& options);
    PlateCaptureOptions options() const;

    bool operator==(const PlateProtocolPreset&) const = default;
};

// A plate affix as presets keep it: normalised, and the word plate (alone or bracketed, any
// letter case) written as the "[PLATE]" token.
std::string normalizedPlateAffix(std::string_view affixText);

}  // namespace lumora
