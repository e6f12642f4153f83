/*
 * Moves the focus, starts and polls live view, and switches the camera into and out of single-shot
 * focus through scripts run by context_. Each operation first selects the named camera through
 * cameras_ and gives up when that fails. A focus run calls prepareSingleFocusMode first and later
 * passes the state it got to restoreFocusAttributes. The one thing remembered between calls is
 * lastWorkflowFocusError_, which only adjustFocus writes.
 */
#include "captureone/capture/CaptureOneFocus.h"

#include <functional>

#include "captureone/camera/CaptureOneCameras.h"
#include "captureone/capture/CaptureOneFocusScripts.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/ScriptReplies.h"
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
// With a wait of 3 this allows at most about 25 sleeps (3 / 0.12); the time the status scripts
// take counts against the same deadline, so there are fewer in practice.
constexpr double liveViewPollInterval = 0.12;

}  // namespace

FocusMoveOutcome CaptureOneFocus::adjustFocus(std::int64_t amount,
                                              const std::optional<std::string>& cameraIdentifier,
                                              const std::optional<std::string>& documentID) {
    // Cleared before anything can return, so a message from an earlier move is not taken for this
    // one's.
    lastWorkflowFocusError_.reset();
    if (!cameras_.selectNamedCamera(cameraIdentifier, documentID)) {
        return FocusMoveOutcome::failed;
    }
    return context_.runWithCaptureOne(
        FocusMoveOutcome::failed,
        [&](std::string_view bundleIdentifier) {
            return scripts::adjustFocusScript(bundleIdentifier, documentID, amount);
        },
        focusMoveTimeout,
        [&](const std::optional<std::string>& reply) {
            // Silence does not prove that the lens stood still, as the command may already have
            // reached the camera. That is why this is unconfirmed and not failed.
            if (!reply) {
                lastWorkflowFocusError_ = "Focus command timed out; movement is unconfirmed";
                return FocusMoveOutcome::unconfirmed;
            }
            // The script answers "true", "false" without a document, or its error as text.
            // Anything but "true" is kept whole as the reason: "ERROR:5:busy" gives failed with
            // exactly that message.
            std::string trimmed = text::trimmedWhiteSpace(*reply);
            if (trimmed == "true") {
                return FocusMoveOutcome::moved;
            }
            lastWorkflowFocusError_ = std::move(trimmed);
            return FocusMoveOutcome::failed;
        });
}

bool CaptureOneFocus::beginLiveView(const std::optional<std::string>& cameraIdentifier,
                                    const std::optional<std::string>& documentID) {
    if (!cameras_.selectNamedCamera(cameraIdentifier, documentID)) {
        return false;
    }
    const bool accepted = context_.runWithCaptureOne(
        false,
        [&](std::string_view bundleIdentifier) {
            return scripts::beginLiveViewScript(bundleIdentifier, documentID);
        },
        liveViewTimeout, isTrueReply);
    if (!accepted) {
        return false;
    }
    // The wait starts once the command was accepted, so the time spent on the begin script is not
    // taken from it.
    const double deadline = context_.uptime() + liveViewStartWait;
    while (true) {
        // The camera was selected at the top, so none is named again here. Paused counts as up
        // too; closed and unknown keep the loop going.
        const auto status = liveViewStatus(std::nullopt);
        if (status == LiveViewStatus::running || status == LiveViewStatus::paused) {
            return true;
        }
        // Tested after the status, so at least one query is made and a late "running" still
        // counts. The whole wait can therefore run past the deadline by a sleep and a query.
        if (context_.uptime() >= deadline) {
            return false;
        }
        context_.runner().clock().sleepFor(liveViewPollInterval);
    }
}

LiveViewStatus CaptureOneFocus::liveViewStatus(const std::optional<std::string>& cameraIdentifier) {
    if (!cameras_.selectNamedCamera(cameraIdentifier, std::nullopt)) {
        return LiveViewStatus::unknown;
    }
    return context_.runWithCaptureOne(
        LiveViewStatus::unknown,
        [](std::string_view bundleIdentifier) {
            return scripts::liveViewStatusScript(bundleIdentifier);
        },
        liveViewTimeout,
        [](const std::optional<std::string>& reply) {
            if (!reply) {
                return LiveViewStatus::unknown;
            }
            // Case and outer white space do not matter: " Running" matches "running". The script's
            // own "unknown" and any other word fall through to the last return.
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
        });
}

std::optional<FocusRestoreState> CaptureOneFocus::prepareSingleFocusMode(
    const std::optional<std::string>& cameraIdentifier,
    const std::optional<std::string>& documentID, bool startLiveView) {
    if (!cameras_.selectNamedCamera(cameraIdentifier, documentID)) {
        return std::nullopt;
    }
    return context_.runWithCaptureOne(
        std::optional<FocusRestoreState>(),
        [&](std::string_view bundleIdentifier) {
            return scripts::singleFocusSetupScript(bundleIdentifier, documentID, startLiveView);
        },
        focusSetupTimeout,
        [&](const std::optional<std::string>& reply) -> std::optional<FocusRestoreState> {
            if (!reply) {
                return std::nullopt;
            }
            // The reply holds the earlier live view status but not whether live view was asked
            // for, so the flag is passed to the parser beside it.
            return parseFocusSetupReply(text::trimmedWhiteSpace(*reply), startLiveView);
        });
}

void CaptureOneFocus::restoreFocusAttributes(const FocusRestoreState& state,
                                             const std::optional<std::string>& cameraIdentifier,
                                             const std::optional<std::string>& documentID) {
    // The script writes to whatever camera the document has, so going on without the named one
    // could put this state on a different camera.
    if (!cameras_.selectNamedCamera(cameraIdentifier, documentID)) {
        return;
    }
    // Best effort: the reply decides nothing.
    (void)context_.runWithCaptureOne(
        std::optional<std::string>(),
        [&](std::string_view bundleIdentifier) {
            return scripts::restoreFocusAttributesScript(bundleIdentifier, documentID, state);
        },
        focusRestoreTimeout, std::identity{});
}

}  // namespace lumora
