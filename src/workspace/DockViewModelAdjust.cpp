#include "captureone/CaptureOneService.h"
#include "workspace/DockViewModel.h"

// The view-model side of Adjust: the steps a Set recall runs for the Set's selected style,
// guides and overlay.

namespace lumora {

namespace {

constexpr std::string_view sessionClosedText = "The Capture One session is no longer open.";

}  // namespace

std::optional<std::string> DockViewModel::recallStyleStep(CaptureOneService& service,
                                                          const SavedStyleReference& style,
                                                          const std::string& documentID) {
    return service.setNextCaptureStyle(style, documentID);
}

std::optional<std::string> DockViewModel::recallGuidesStep(CaptureOneService& service,
                                                           const std::string& documentID,
                                                           const SavedGuidesReference& guides) {
    if (!service.activateDocument(documentID)) {
        return std::string(sessionClosedText);
    }
    return applyGuidesStep(service, guides);
}

std::optional<std::string> DockViewModel::recallOverlayStep(CaptureOneService& service,
                                                            const std::string& documentID,
                                                            const SavedOverlayReference& overlay) {
    if (!service.activateDocument(documentID)) {
        return std::string(sessionClosedText);
    }
    return applyOverlayStep(service, overlay);
}

std::optional<std::string> DockViewModel::applyGuidesStep(CaptureOneService& service,
                                                          const SavedGuidesReference& guides) {
    // Filling the rows from the preset file works; setting them in Capture One's Guides tool
    // comes with the bridge's guide support.
    const auto filled = service.savedGuidePresetFiles(guides);
    (void)filled;
    return std::string("Saved guides can't be applied in Capture One yet.");
}

std::optional<std::string> DockViewModel::applyOverlayStep(
    CaptureOneService& /*service*/, const SavedOverlayReference& /*overlay*/) {
    return std::string("Saved overlays can't be applied in Capture One yet.");
}

std::optional<std::string> DockViewModel::applyExportRecipesStep(
    CaptureOneService& /*service*/, const std::vector<std::string>& /*recipeNames*/) {
    return std::string("Saved export recipes can't be applied in Capture One yet.");
}

}  // namespace lumora
