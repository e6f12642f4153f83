#include "model/CaptureModeOptions.h"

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

void to_json(Json& json, const FocusBracketOptions& options) {
    json = Json::object();
    writeField(json, "shotCount", options.shotCount);
    writeField(json, "focusStep", options.focusStep);
    writeField(json, "doubleTapStepTwo", options.doubleTapStepTwo);
    writeField(json, "useAffixNaming", options.useAffixNaming);
    writeField(json, "namingTemplate", options.namingTemplate);
    writeField(json, "prefix", options.prefix);
    writeField(json, "suffix", options.suffix);
    writeField(json, "useTwoDigitCounter", options.useTwoDigitCounter);
    writeField(json, "focusCounterValue", options.focusCounterValue);
    writeField(json, "insertAffixBeforeCounter", options.insertAffixBeforeCounter);
    writeField(json, "colorTag", options.colorTag);
    writeField(json, "openInHeliconFocus", options.openInHeliconFocus);
    writeField(json, "openLiveView", options.openLiveView);
    writeField(json, "resetFocusWhenComplete", options.resetFocusWhenComplete);
}

void from_json(const Json& json, FocusBracketOptions& options) {
    FocusBracketOptions decoded;
    readField(json, "shotCount", decoded.shotCount);
    readField(json, "focusStep", decoded.focusStep);
    readField(json, "doubleTapStepTwo", decoded.doubleTapStepTwo);
    readField(json, "useAffixNaming", decoded.useAffixNaming);
    readField(json, "namingTemplate", decoded.namingTemplate);
    readField(json, "prefix", decoded.prefix);
    readField(json, "suffix", decoded.suffix);
    readField(json, "useTwoDigitCounter", decoded.useTwoDigitCounter);
    readField(json, "focusCounterValue", decoded.focusCounterValue);
    readField(json, "insertAffixBeforeCounter", decoded.insertAffixBeforeCounter);
    readField(json, "colorTag", decoded.colorTag);
    readField(json, "openInHeliconFocus", decoded.openInHeliconFocus);
    readField(json, "openLiveView", decoded.openLiveView);
    readField(json, "resetFocusWhenComplete", decoded.resetFocusWhenComplete);
    options = std::move(decoded);
}

void to_json(Json& json, const ExposureBracketOptions& options) {
    json = Json::object();
    writeField(json, "shotCount", options.shotCount);
    writeField(json, "incrementClicks", options.incrementClicks);
    writeField(json, "driver", options.driver);
    writeField(json, "order", options.order);
    writeField(json, "useAffixNaming", options.useAffixNaming);
    writeField(json, "namingTemplate", options.namingTemplate);
    writeField(json, "prefix", options.prefix);
    writeField(json, "suffix", options.suffix);
    writeField(json, "includeExposureIndicator", options.includeExposureIndicator);
    writeField(json, "insertAffixBeforeCounter", options.insertAffixBeforeCounter);
    writeField(json, "colorTag", options.colorTag);
}

void from_json(const Json& json, ExposureBracketOptions& options) {
    ExposureBracketOptions decoded;
    requireField(json, "shotCount", decoded.shotCount);
    requireField(json, "incrementClicks", decoded.incrementClicks);
    requireField(json, "driver", decoded.driver);
    requireField(json, "order", decoded.order);
    requireField(json, "useAffixNaming", decoded.useAffixNaming);
    requireField(json, "namingTemplate", decoded.namingTemplate);
    requireField(json, "prefix", decoded.prefix);
    requireField(json, "suffix", decoded.suffix);
    requireField(json, "includeExposureIndicator", decoded.includeExposureIndicator);
    requireField(json, "insertAffixBeforeCounter", decoded.insertAffixBeforeCounter);
    readField(json, "colorTag", decoded.colorTag);
    options = std::move(decoded);
}

void to_json(Json& json, const PlateCaptureOptions& options) {
    json = Json::object();
    writeField(json, "useAffixNaming", options.useAffixNaming);
    writeField(json, "affixPosition", options.affixPosition);
    writeField(json, "affixText", options.affixText);
    writeField(json, "insertAffixBeforeCounter", options.insertAffixBeforeCounter);
    writeField(json, "colorTag", options.colorTag);
}

void from_json(const Json& json, PlateCaptureOptions& options) {
    PlateCaptureOptions decoded;
    requireField(json, "useAffixNaming", decoded.useAffixNaming);
    requireField(json, "affixPosition", decoded.affixPosition);
    requireField(json, "affixText", decoded.affixText);
    requireField(json, "insertAffixBeforeCounter", decoded.insertAffixBeforeCounter);
    readField(json, "colorTag", decoded.colorTag);
    options = std::move(decoded);
}

}  // namespace lumora
