#include "workspace/recall/RecallBridgeSteps.h"

#include <filesystem>
#include <system_error>

#include "captureone/CaptureOneService.h"
#include "captureone/adjust/CaptureOneExportRecipes.h"
#include "captureone/adjust/CaptureOneGuides.h"
#include "captureone/adjust/CaptureOneOverlay.h"
#include "captureone/adjust/CaptureOneStyles.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "captureone/documents/CaptureOneDocuments.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr std::string_view sessionClosedText = "The Capture One session is no longer open.";

}  // namespace

std::optional<std::string> recallStyleStep(CaptureOneService& service,
                                           const SavedStyleReference& style,
                                           const std::string& documentID) {
    return service.styles().setNextCaptureStyle(style, documentID);
}

std::optional<std::string> recallGuidesStep(CaptureOneService& service,
                                            const std::string& documentID,
                                            const SavedGuidesReference& guides) {
    if (!service.documents().activateDocument(documentID)) {
        return std::string(sessionClosedText);
    }
    return applyGuidesStep(service, guides);
}

std::optional<std::string> recallOverlayStep(CaptureOneService& service,
                                             const std::string& documentID,
                                             const SavedOverlayReference& overlay) {
    if (!service.documents().activateDocument(documentID)) {
        return std::string(sessionClosedText);
    }
    return applyOverlayStep(service, overlay);
}

std::optional<std::string> applyGuidesStep(CaptureOneService& service,
                                           const SavedGuidesReference& guides) {
    // Guides saved before their rows were kept carry only the preset file.
    return service.guides().applySavedGuides(service.guides().savedGuidePresetFiles(guides));
}

std::optional<std::string> applyOverlayStep(CaptureOneService& service,
                                            const SavedOverlayReference& overlay) {
    if (overlay.imagePath.empty()) {
        return std::string(
            "This saved overlay has no image. Load an overlay in Capture One and save it again.");
    }
    auto sent = overlay;
    // A recalled overlay is meant to be seen, whatever its switch was when it was saved.
    sent.visible = true;
    sent.imagePath = text::trimmedWhiteSpace(overlay.imagePath);
    sent.name = text::trimmedWhiteSpace(overlay.name);
    sent.filePath = text::trimmedWhiteSpace(overlay.filePath);
    std::error_code error;
    if (!sent.imagePath.empty() && !std::filesystem::exists(sent.imagePath, error)) {
        return std::string("Saved overlay image can't be found");
    }
    return service.overlay().applyOverlaySettings(sent);
}

std::optional<std::string> applyExportRecipesStep(CaptureOneService& service,
                                                  const std::vector<std::string>& recipeNames) {
    return service.exportRecipes().applySavedExportRecipes(recipeNames);
}

}  // namespace lumora
