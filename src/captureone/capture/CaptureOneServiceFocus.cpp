/*
 * Moves the camera's focus, starts and reads live view, and switches the camera to single-shot
 * focus and back. Each operation first selects the named camera, then looks up the bundle
 * identifier and runs a script, because a script sent before the selection could act on another
 * camera. beginLiveView goes on to poll liveViewStatus until live view is up or the wait ends. The
 * state returned by prepareSingleFocusMode is what the caller later hands to
 * restoreFocusAttributes, and adjustFocus leaves its failure text in lastWorkflowFocusError_.
 */
#include "captureone/CaptureOneService.h"
#include "captureone/capture/CaptureOneFocusScripts.h"
#include "model/TrimmedText.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr double focusMoveTimeout = 8;
constexpr double focusSetupTimeout = 8;
constexpr double liveViewTimeout = 3;
constexpr double focusRestoreTimeout = 3;
// How long live view gets to come up after Capture One accepted the command.
constexpr double liveViewStartWait = 3;
constexpr double liveViewPollInterval = 0.12;

}  // namespace

bool CaptureOneService::selectNamedCamera(const std::optional<std::string>& cameraIdentifier,
                                          const std::optional<std::string>& documentID) {
    // When there is no identifier, or trimmedNonEmpty gives nothing for it, no camera was asked
    // for. That counts as success and leaves the current selection alone.
    const auto camera = cameraIdentifier ? trimmedNonEmpty(*cameraIdentifier) : std::nullopt;
    return !camera || selectCamera(*camera, documentID);
}

FocusMoveOutcome CaptureOneService::adjustFocus(std::int64_t amount,
                                                const std::optional<std::string>& cameraIdentifier,
                                                const std::optional<std::string>& documentID) {
    // Cleared before the first early return, so a message from an earlier move cannot be taken for
    // this one's.
    lastWorkflowFocusError_.reset();
    if (!selectNamedCamera(cameraIdentifier, documentID)) {
        return FocusMoveOutcome::failed;
    }
    const auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return FocusMoveOutcome::failed;
    }
    const auto reply = runAppleScript(
        scripts::adjustFocusScript(*bundleIdentifier, documentID, amount), focusMoveTimeout);
    // Without a reply the lens may or may not have moved, so this is kept apart from failed:
    // repeating a move of 5 steps could add up to 10.
    if (!reply) {
        lastWorkflowFocusError_ = "Focus command timed out; movement is unconfirmed";
        return FocusMoveOutcome::unconfirmed;
    }
    const std::string trimmed = text::trimmedWhiteSpace(*reply);
    if (trimmed == "true") {
        return FocusMoveOutcome::moved;
    }
    // The reply text itself becomes the error, either "false" or the "ERROR:" line with its number
    // and message.
    lastWorkflowFocusError_ = trimmed;
    return FocusMoveOutcome::failed;
}

bool CaptureOneService::beginLiveView(const std::optional<std::string>& cameraIdentifier,
                                      const std::optional<std::string>& documentID) {
    if (!selectNamedCamera(cameraIdentifier, documentID)) {
        return false;
    }
    const auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return false;
    }
    const auto reply = runAppleScript(scripts::beginLiveViewScript(*bundleIdentifier, documentID),
                                      liveViewTimeout);
    if (!reply || text::trimmedWhiteSpace(*reply) != "true") {
        return false;
    }
    // The wait is counted from the accepted command, not from the start of the call. Status is
    // read before the deadline is tested, so there is at least one read, and a read begun just
    // before the deadline can finish after it.
    const double deadline = uptime() + liveViewStartWait;
    while (true) {
        // The camera was selected above; passing nullopt avoids selecting it again on each poll.
        const auto status = liveViewStatus(std::nullopt);
        if (status == LiveViewStatus::running || status == LiveViewStatus::paused) {
            return true;
        }
        if (uptime() >= deadline) {
            return false;
        }
        runner_.clock().sleepFor(liveViewPollInterval);
    }
}

LiveViewStatus CaptureOneService::liveViewStatus(
    const std::optional<std::string>& cameraIdentifier) {
    if (!selectNamedCamera(cameraIdentifier, std::nullopt)) {
        return LiveViewStatus::unknown;
    }
    const auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return LiveViewStatus::unknown;
    }
    const auto reply =
        runAppleScript(scripts::liveViewStatusScript(*bundleIdentifier), liveViewTimeout);
    if (!reply) {
        return LiveViewStatus::unknown;
    }
    // Lowercasing makes the comparison independent of letter case. Any text other than the three
    // below ends as unknown.
    const std::string status = text::lowercased(text::trimmedWhiteSpace(*reply));
    if (status == "closed") {
        return LiveViewStatus::closed;
    }
    if (status == "running") {
        return LiveViewStatus::running;
    }
    if (status == "paused") {
        return LiveViewStatus::paused;
    }
    return LiveViewStatus::unknown;
}

std::optional<FocusRestoreState> CaptureOneService::prepareSingleFocusMode(
    const std::optional<std::string>& cameraIdentifier,
    const std::optional<std::string>& documentID, bool startLiveView) {
    if (!selectNamedCamera(cameraIdentifier, documentID)) {
        return std::nullopt;
    }
    const auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::nullopt;
    }
    const auto reply = runAppleScript(
        scripts::singleFocusSetupScript(*bundleIdentifier, documentID, startLiveView),
        focusSetupTimeout);
    if (!reply) {
        return std::nullopt;
    }
    // The parser gets the same startLiveView flag as the script, since the reply is read in the
    // light of what was asked for.
    return parseFocusSetupReply(text::trimmedWhiteSpace(*reply), startLiveView);
}

void CaptureOneService::restoreFocusAttributes(const FocusRestoreState& state,
                                               const std::optional<std::string>& cameraIdentifier,
                                               const std::optional<std::string>& documentID) {
    if (!selectNamedCamera(cameraIdentifier, documentID)) {
        return;
    }
    const auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return;
    }
    // The reply is dropped and the method returns nothing, so callers cannot tell whether the
    // attributes were put back.
    runAppleScript(scripts::restoreFocusAttributesScript(*bundleIdentifier, documentID, state),
                   focusRestoreTimeout);
}

}  // namespace lumora
