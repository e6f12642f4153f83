#include "model/CaptureModeOptions.h"

#include "model/StoredJson.h"

namespace lumora {

std::vector<int> arrange(ExposureBracketOrder order, const std::vector<int>& offsets) {
    if (order == ExposureBracketOrder::lowNeutralHigh) {
        return offsets;
    }
    std::vector<int> arranged;
    if (order == ExposureBracketOrder::neutralLowHigh) {
        arranged.push_back(0);
    }
    for (int offset : offsets) {
        if (offset < 0) {
            arranged.push_back(offset);
        }
    }
    for (int offset : offsets) {
        if (offset > 0) {
            arranged.push_back(offset);
        }
    }
    if (order == ExposureBracketOrder::lowHighNeutral) {
        arranged.push_back(0);
    }
    return arranged;
}

const auto focusBracketOptionsFields = std::tuple{
    field("shotCount", &FocusBracketOptions::shotCount),
    field("focusStep", &FocusBracketOptions::focusStep),
    field("doubleTapStepTwo", &FocusBracketOptions::doubleTapStepTwo),
    field("useAffixNaming", &FocusBracketOptions::useAffixNaming),
    field("namingTemplate", &FocusBracketOptions::namingTemplate),
    field("prefix", &FocusBracketOptions::prefix),
    field("suffix", &FocusBracketOptions::suffix),
    field("useTwoDigitCounter", &FocusBracketOptions::useTwoDigitCounter),
    field("focusCounterValue", &FocusBracketOptions::focusCounterValue),
    field("insertAffixBeforeCounter", &FocusBracketOptions::insertAffixBeforeCounter),
    field("colorTag", &FocusBracketOptions::colorTag),
    field("openInHeliconFocus", &FocusBracketOptions::openInHeliconFocus),
    field("openLiveView", &FocusBracketOptions::openLiveView),
    field("resetFocusWhenComplete", &FocusBracketOptions::resetFocusWhenComplete),
};

void to_json(Json& json, const FocusBracketOptions& options) {
    writeFields(json, options, focusBracketOptionsFields);
}

void from_json(const Json& json, FocusBracketOptions& options) {
    options = decodedFields(json, focusBracketOptionsFields);
}

const auto exposureBracketOptionsFields = std::tuple{
    requiredField("shotCount", &ExposureBracketOptions::shotCount),
    requiredField("incrementClicks", &ExposureBracketOptions::incrementClicks),
    requiredField("driver", &ExposureBracketOptions::driver),
    requiredField("order", &ExposureBracketOptions::order),
    requiredField("useAffixNaming", &ExposureBracketOptions::useAffixNaming),
    requiredField("namingTemplate", &ExposureBracketOptions::namingTemplate),
    requiredField("prefix", &ExposureBracketOptions::prefix),
    requiredField("suffix", &ExposureBracketOptions::suffix),
    requiredField("includeExposureIndicator", &ExposureBracketOptions::includeExposureIndicator),
    requiredField("insertAffixBeforeCounter", &ExposureBracketOptions::insertAffixBeforeCounter),
    field("colorTag", &ExposureBracketOptions::colorTag),
};

void to_json(Json& json, const ExposureBracketOptions& options) {
    writeFields(json, options, exposureBracketOptionsFields);
}

void from_json(const Json& json, ExposureBracketOptions& options) {
    options = decodedFields(json, exposureBracketOptionsFields);
}

const auto plateCaptureOptionsFields = std::tuple{
    requiredField("useAffixNaming", &PlateCaptureOptions::useAffixNaming),
    requiredField("affixPosition", &PlateCaptureOptions::affixPosition),
    requiredField("affixText", &PlateCaptureOptions::affixText),
    requiredField("insertAffixBeforeCounter", &PlateCaptureOptions::insertAffixBeforeCounter),
    field("colorTag", &PlateCaptureOptions::colorTag),
};

void to_json(Json& json, const PlateCaptureOptions& options) {
    writeFields(json, options, plateCaptureOptionsFields);
}

void from_json(const Json& json, PlateCaptureOptions& options) {
    options = decodedFields(json, plateCaptureOptionsFields);
}

}  // namespace lumora
