/*
 * Runs single adjustment steps against Capture One and hands back a failure text, or no value when
 * the step went through. The guides and overlay steps bring the session's document to the front
 * before they apply anything, while the style step passes the document ID along with its call.
 */
#include "workspace/recall/RecallBridgeSteps.h"

#include "adjust/CaptureOneGuideService.h"
#include "adjust/CaptureOneOverlayService.h"
#include "captureone/CaptureOneService.h"
#include "captureone/adjust/CaptureOneExportRecipes.h"
#include "captureone/adjust/CaptureOneStyles.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "captureone/documents/CaptureOneDocuments.h"

namespace lumora {

namespace {

constexpr std::string_view sessionClosedText = "The Capture One session is no longer open.";

}  // namespace

std::optional<std::string> recallStyleStep(CaptureOneService& service,
                                           const SavedStyleReference& style,
                                           const std::string& documentID) {
    // The call names its document, so nothing has to be activated first.
    return service.styles().setNextCaptureStyle(style, documentID);
}

std::optional<std::string> recallGuidesStep(const CaptureOneGuideService& guideService,
                                            const std::string& documentID,
                                            const SavedGuidesReference& guides) {
    // applyGuides is given no document, so without this the guides could land in whichever session
    // is in front. When activation fails, nothing is applied.
    if (!guideService.captureOneService.documents().activateDocument(documentID)) {
        return std::string(sessionClosedText);
    }
    return guideService.applyGuides(guides);
}

std::optional<std::string> recallOverlayStep(const CaptureOneOverlayService& overlayService,
                                             const std::string& documentID,
                                             const SavedOverlayReference& overlay) {
    if (!overlayService.captureOneService.documents().activateDocument(documentID)) {
        return std::string(sessionClosedText);
    }
    return overlayService.applyOverlay(overlay);
}

std::optional<std::string> applyExportRecipesStep(CaptureOneService& service,
                                                  const std::vector<std::string>& recipeNames) {
    // No document is named or activated here: Apply All activates the session's document once,
    // before its first step.
    return service.exportRecipes().applySavedExportRecipes(recipeNames);
}

}  // namespace lumora
