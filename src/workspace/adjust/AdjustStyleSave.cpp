#include <string_view>
#include <utility>

#include "workspace/WorkspaceContext.h"
#include "workspace/adjust/AdjustController.h"

// The style save of the Adjust tools: Capture One's own Save Style dialog does the saving, the
// style workflow watches it and keeps Lumora's copy, and the result lands in the Set and
// session the save started for.

namespace lumora {

namespace {

constexpr std::string_view styleSavePrompt =
    "In Capture One, choose what to include and click Save to finish.";
constexpr std::string_view styleSetChangedMessage =
    "The style was saved in Capture One, but the original set changed.";

}  // namespace

StyleWorkflowController AdjustController::makeStyleWorkflow() {
    return StyleWorkflowController(
        styleBridge(),
        ManagedCaptureOneStyleStore(assetStore_.kindFolder(CaptureOneAdjustTool::styles)),
        context_.runLoop(), context_.executor(), context_.clock());
}

ManagedCaptureOneStyleContext AdjustController::managedStyleContext(int setSlot,
                                                                    const Uuid& newID) const {
    const auto session = sessionForSet(setSlot);
    return ManagedCaptureOneStyleContext::forSet(
        setSlot, session ? std::optional(session->sessionName) : std::nullopt,
        steps_.slotLabelStyle(), steps_.setName(setSlot), newID);
}

bool AdjustController::startStyleSave(int setSlot, const CaptureOneSessionDescriptor& session,
                                      const Uuid& newID) {
    auto styleContext = managedStyleContext(setSlot, newID);
    // The adjustment stays this strip's, with this feedback, until the workflow reports.
    publishFeedback(CaptureOneAdjustTool::styles, setSlot, std::string(styleSavePrompt), false);
    styleWorkflow_.saveStyle(
        session.sessionID, std::move(styleContext),
        [this, setSlot, sessionID = session.sessionID, newID](
            std::optional<SavedStyleReference> saved, std::string message, bool failed) {
            finishStyleSave(std::move(saved), std::move(message), failed, setSlot, sessionID,
                            newID);
        });
    return true;
}

void AdjustController::finishStyleSave(std::optional<SavedStyleReference> saved,
                                       std::string message, bool failed, int setSlot,
                                       const std::string& sessionID, const Uuid& newID) {
    if (saved) {
        const auto updated =
            updateSetAdjustState(setSlot, sessionID, [&](CaptureOneAdjustState& state) {
                state.styles.add(*saved, saved->displayName(), newID);
            });
        if (!updated) {
            failed = true;
            message = updated.error() == SetUpdateFailure::writeFailed
                          ? std::string(adjustStateWriteFailedMessage)
                          : std::string(styleSetChangedMessage);
        } else if (setSlot == steps_.selectedSetSlot()) {
            // The new entry is the styles bank's selection now.
            context_.publish(state_, &AdjustState::selectedAvailableStyleName, std::string());
        }
    }
    endAdjustment(CaptureOneAdjustTool::styles, setSlot, message, failed);
}

}  // namespace lumora
