#pragma once

#include <optional>
#include <string>
#include <vector>

#include "camera/values/CameraControlRequest.h"
#include "model/CameraSettings.h"
#include "model/SavedAdjustmentReferences.h"

// The background steps of a Set recall and of Apply All: each drives the bridge and touches
// no strip state, so it runs on the executor.

namespace lumora {

class CaptureOneService;
struct CaptureOneGuideService;
struct CaptureOneOverlayService;

std::optional<std::string> recallStyleStep(CaptureOneService& service,
                                           const SavedStyleReference& style,
                                           const std::string& documentID);
std::optional<std::string> recallGuidesStep(const CaptureOneGuideService& guideService,
                                            const std::string& documentID,
                                            const SavedGuidesReference& guides);
std::optional<std::string> recallOverlayStep(const CaptureOneOverlayService& overlayService,
                                             const std::string& documentID,
                                             const SavedOverlayReference& overlay);
// Apply All's export recipe step.
std::optional<std::string> applyExportRecipesStep(CaptureOneService& service,
                                                  const std::vector<std::string>& recipeNames);

}  // namespace lumora
