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
#include "captureone/documents/CaptureOneFastDocuments.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "model/TrimmedText.h"
#include "platform/Clock.h"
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

RecallCameraOutcome recallCameraStep(CaptureOneService& service, platform::Clock& clock,
                                     const std::string& documentID,
                                     const CameraControlRequest& request,
                                     const std::optional<std::string>& cameraIdentifier) {
    constexpr double writeTimeout = 4.5;
    constexpr double writePacing = 0.1;
    constexpr int extraReads = 3;
    constexpr double readDelay = 0.08;

    RecallCameraOutcome outcome;
    outcome.result.request = request;
    outcome.before =
        service.cameraReads().readCameraSettings(documentID, CameraSettingsReadMode::fastPolling);
    const auto fields = request.requestedFields();
    if (fields.empty()) {
        outcome.result.verifiedSettings = service.cameraReads().readCameraSettings(
            documentID, CameraSettingsReadMode::fastPolling);
        return outcome;
    }
    const auto bundleIdentifier = service.context().captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        outcome.result.mismatchedFields = fields;
        outcome.result.failureReason = std::string(captureOneNotRunningMessage);
        return outcome;
    }
    const auto script = service.cameraWrites().cameraSettingsWriteScript(
        request, *bundleIdentifier, cameraIdentifier, documentID, true);
    const auto reply = service.context().runAppleScript(script, writeTimeout, writePacing);
    std::optional<std::string> failure;
    const auto trimmed = reply ? trimmedNonEmpty(*reply) : std::nullopt;
    if (!trimmed) {
        failure = "Capture One did not respond";
    } else if (*trimmed == "OK") {
        service.fastDocuments().invalidateFastDocumentSnapshotCache();
    } else {
        failure = CaptureOneCameraWrites::cameraWriteFailureMessage(*trimmed);
    }
    // A field that Capture One refused is still worth a read-back: the others may have taken.
    if (failure && !failure->starts_with("Capture One failed to apply ")) {
        outcome.result.mismatchedFields = fields;
        outcome.result.failureReason = failure;
        return outcome;
    }
    auto readBack =
        service.cameraReads().readCameraSettings(documentID, CameraSettingsReadMode::fastPolling);
    auto mismatched = CaptureOneCameraWrites::mismatchedFields(request, readBack);
    for (int attempt = 0; attempt < extraReads && !mismatched.empty(); ++attempt) {
        clock.sleepFor(readDelay);
        readBack = service.cameraReads().readCameraSettings(documentID,
                                                            CameraSettingsReadMode::fastPolling);
        mismatched = CaptureOneCameraWrites::mismatchedFields(request, readBack);
    }
    outcome.result.verifiedSettings = readBack;
    outcome.result.mismatchedFields = mismatched;
    if (!mismatched.empty()) {
        outcome.result.failureReason =
            failure    ? *failure
            : readBack ? std::string("Capture One readback did not match the requested settings")
                       : std::string(
                             "Capture One applied the request, but Lumora could not verify the new "
                             "values");
    }
    return outcome;
}

}  // namespace lumora
