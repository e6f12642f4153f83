/*
 * Carries out one save or apply of an adjustment tool and returns the result as a value.
 * `performAdjustmentWork` first makes the session's document current, because the calls after it
 * pass no session id and act on whatever document Capture One has in front. An apply then sends
 * the selected entry of the tool's bank to the bridge. A save reads Capture One's present
 * settings, lets the asset store's folders take the files, and returns a new record for the caller
 * to put in the bank. Problems come back as a `Failed` outcome with the text to show.
 */
#include "adjust/AdjustmentWorker.h"

#include "adjust/AdjustmentAssetStore.h"
#include "captureone/CaptureOneService.h"
#include "captureone/adjust/CaptureOneExportRecipes.h"
#include "captureone/adjust/CaptureOneGuides.h"
#include "captureone/adjust/CaptureOneOverlay.h"
#include "captureone/adjust/CaptureOneStyles.h"
#include "captureone/adjust/GuidePreset.h"
#include "captureone/documents/CaptureOneDocuments.h"

namespace lumora {

namespace {

// Wraps the text in the `Failed` alternative, so that each step can leave early with one return
// while a successful save returns its record through the same type.
AdjustmentOutcome failed(std::string message) {
    return {AdjustmentOutcome::Failed{std::move(message)}};
}

// A bridge answer: none applied, a message failed.
AdjustmentOutcome appliedOr(const std::optional<std::string>& failure) {
    // The presence of a value decides, not its content: even an empty text from the bridge counts
    // as a failure.
    if (failure) {
        return failed(*failure);
    }
    return {AdjustmentOutcome::Applied{}};
}

// Reads the selection from the banks copied into the work, so a selection changed after the start
// has no effect. Guides and overlays go through their own service, which prepares the record
// first; styles and export recipes go straight to the bridge.
AdjustmentOutcome applySelected(const AdjustmentWork& work) {
    auto& service = work.styleBridge.captureOneService;
    const auto& state = work.state;
    switch (work.tool) {
        case CaptureOneAdjustTool::styles: {
            const auto* entry = state.styles.selectedEntry();
            if (!entry) {
                return failed("No saved style to apply");
            }
            return appliedOr(service.styles().applySavedStyle(entry->value));
        }
        case CaptureOneAdjustTool::guides: {
            const auto* entry = state.guides.selectedEntry();
            if (!entry) {
                return failed("No saved guides to apply");
            }
            return appliedOr(work.guideService.applyGuides(entry->value));
        }
        case CaptureOneAdjustTool::overlays: {
            const auto* entry = state.overlays.selectedEntry();
            if (!entry) {
                return failed("No saved overlay to apply");
            }
            return appliedOr(work.overlayService.applyOverlay(entry->value));
        }
        case CaptureOneAdjustTool::exports: {
            const auto* entry = state.exports.selectedEntry();
            if (!entry) {
                return failed("No saved export recipes to apply");
            }
            return appliedOr(
                service.exportRecipes().applySavedExportRecipes(entry->value.recipeNames));
        }
    }
    // Reached only when `tool` holds none of the four values handled above.
    return failed("No saved style to apply");
}

// Reads the guides first and writes second, so a failed read leaves no preset file behind. The
// entry identifier serves both as the file name and as the name handed to the preset.
AdjustmentOutcome saveGuides(const AdjustmentWork& work) {
    const auto& service = work.guideService;
    const auto current = service.captureOneService.guides().readGuideSettings(std::nullopt, true);
    if (!current) {
        return failed("Capture One could not read the guides in this session.");
    }
    const auto file = service.assetStore.guidePresetURL(work.assetFolderName, work.entryIdentifier);
    auto saved = saveGuidePreset(*current, work.entryIdentifier, file);
    // The variant holds either the finished record or a message, so a null pointer here means that
    // the text alternative is the one present.
    if (auto* record = std::get_if<SavedGuidesReference>(&saved)) {
        return {std::move(*record)};
    }
    auto& message = std::get<std::string>(saved);
    return failed(message.empty() ? "Capture One could not save the guides" : message);
}

// The record returned is the one the asset store hands back, which points at Lumora's copy of the
// image and not at the file Capture One showed.
AdjustmentOutcome saveOverlay(const AdjustmentWork& work) {
    const auto& service = work.overlayService;
    const auto current = service.captureOneService.overlay().readOverlaySettings(std::nullopt);
    if (!current) {
        return failed(
            "Open the Overlay tool in Capture One and allow Accessibility to save its exact "
            "settings.");
    }
    auto stored =
        service.assetStore.storeOverlayImage(*current, work.assetFolderName, work.entryIdentifier);
    if (!stored) {
        return failed(stored.error().empty() ? "Capture One could not save the overlay"
                                             : stored.error());
    }
    return {std::move(*stored)};
}

AdjustmentOutcome saveExportRecipes(const AdjustmentWork& work) {
    const auto enabled =
        work.styleBridge.captureOneService.exportRecipes().enabledExportRecipeNames();
    // A message takes precedence over names: a list that came along with one is not saved.
    if (enabled.message) {
        return failed(*enabled.message);
    }
    // The emptiness check comes after the clean-up, so it judges the list that would really be
    // stored.
    auto names = uniqueTrimmedNames(enabled.names);
    if (names.empty()) {
        return failed("Check an export recipe in Capture One before saving.");
    }
    return {SavedExportRecipesReference{.recipeNames = std::move(names)}};
}

}  // namespace

AdjustmentOutcome performAdjustmentWork(const AdjustmentWork& work) {
    // Has to come before both branches; without it a save could read, or an apply could change,
    // another session's document.
    if (!work.styleBridge.captureOneService.documents().activateDocument(work.sessionID)) {
        return failed("Assigned Capture One session is not open");
    }
    if (work.apply) {
        return applySelected(work);
    }
    switch (work.tool) {
        case CaptureOneAdjustTool::guides:
            return saveGuides(work);
        case CaptureOneAdjustTool::overlays:
            return saveOverlay(work);
        case CaptureOneAdjustTool::exports:
            return saveExportRecipes(work);
        case CaptureOneAdjustTool::styles:
            break;
    }
    // Styles are saved through Capture One's own dialog, never here.
    return failed("Use Capture One\u2019s Save Style dialog to save a style.");
}

}  // namespace lumora
