/*
 * Fills in a saved guides record's preset data through the bridge, then hands the completed record
 * to the same bridge to apply.
 */
#include "adjust/CaptureOneGuideService.h"

#include "captureone/CaptureOneService.h"
#include "captureone/adjust/CaptureOneGuides.h"

namespace lumora {

std::optional<std::string> CaptureOneGuideService::applyGuides(
    const SavedGuidesReference& guides) const {
    auto& bridge = captureOneService.guides();
    return bridge.applySavedGuides(bridge.savedGuidePresetFiles(guides));
}

}  // namespace lumora
