/*
 * Drives the plate protocol as a loop of background work and main-loop answers. Starting it
 * prepares Capture One and records the newest capture as the baseline; each later poll compares
 * the newest capture with that baseline, then renames or colour-tags it when it is new. The
 * background functions are static and work on copied arguments, so the protocol's fields are
 * written only by the start, poll, stop and apply steps. Each answer carries the engagement token
 * it was sent out under, and an answer with another token is ignored. Stopping clears the token,
 * the baseline and the poll time together.
 */
#include <filesystem>

#include "capture/CaptureModeNaming.h"
#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "captureone/capture/CaptureOneCaptures.h"
#include "captureone/documents/CaptureOneDocuments.h"
#include "model/TrimmedText.h"
#include "platform/Clock.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/capturemodes/CaptureModesController.h"

namespace lumora {

namespace {

using Busy = WorkspaceBusyOwners::Activity;

}  // namespace

void CaptureModesController::startPlateProtocol() {
    // Refused without a message, unlike a failed preflight, which leaves its reason as the mode's
    // outcome.
    if (state_.workflowRunning) {
        return;
    }
    const auto documentID = captureModePreflight(CaptureMode::plates);
    if (!documentID) {
        return;
    }
    rememberOptionsAtStart();
    const auto cameraIdentifier = steps_.captureOneIdentifierForCurrentCamera();
    // The counter is not reset when the protocol stops, so an answer left over from an earlier
    // engagement cannot match a later one.
    const Token token = ++nextToken_;
    plateProtocolEngagementToken_ = token;
    // A poll still on its way belongs to the engagement this one replaces: its answer will be
    // dropped, so it must not hold back the polls of this one.
    isProcessingPlateProtocol_ = false;
    holdCamera();
    setCaptureModeMessage(CaptureMode::plates, "Starting Plate protocol...", false);
    context_.runInBackground(
        [&captureOne = captureOneService_, documentID = *documentID, cameraIdentifier] {
            return engagePlateProtocol(captureOne, documentID, cameraIdentifier);
        },
        [this, token, documentID = *documentID](const PlateProtocolStartOutcome& outcome) {
            applyPlateProtocolEngagement(token, documentID, outcome);
        });
}

CaptureModesController::PlateProtocolStartOutcome CaptureModesController::engagePlateProtocol(
    CaptureOneService& captureOne, const std::string& documentID,
    const std::optional<std::string>& cameraIdentifier) {
    // The order matters: the document is activated first, and the camera is selected only if that
    // worked. A missing or empty camera identifier skips the selection and still counts as
    // prepared.
    const bool prepared = captureOne.documents().activateDocument(documentID) &&
                          (!cameraIdentifier || cameraIdentifier->empty() ||
                           captureOne.cameras().selectCamera(*cameraIdentifier, documentID));
    if (!prepared) {
        return {.isActive = false,
                .statusMessage = "Could not prepare the assigned camera/session"};
    }
    auto& captures = captureOne.captures();
    // The capture already there is the one every later capture is told apart from.
    if (const auto latest = captures.lastCaptureDetails(documentID)) {
        // A blank image id is stored as none, which makes the first poll compare by path instead.
        return {.isActive = true,
                .lastCapturedPath = latest->path,
                .statusMessage = "Plate protocol engaged",
                .imageID = trimmedNonEmpty(latest->imageID)};
    }
    // Without capture details only a path can serve as the baseline. If there is no path either,
    // the first capture a poll finds with an id counts as new.
    return {.isActive = true,
            .lastCapturedPath = captures.lastCapturedFilePath(std::nullopt, false, documentID),
            .statusMessage = "Plate protocol engaged"};
}

void CaptureModesController::applyPlateProtocolEngagement(
    Token token, const std::string& documentID, const PlateProtocolStartOutcome& outcome) {
    // An empty stored token also differs from the answer's, so stopping during the engagement
    // drops its answer here.
    if (plateProtocolEngagementToken_ != token) {
        return;
    }
    if (steps_.currentDocumentID() != documentID) {
        // The strip's session changed while Capture One was being prepared.
        stopPlateProtocol();
        return;
    }
    plateProtocolLastCapturedPath_ = outcome.lastCapturedPath;
    plateProtocolLastCapturedImageID_ = outcome.imageID;
    plateProtocolDocumentID_ =
        outcome.isActive ? std::optional<std::string>(documentID) : std::nullopt;
    // Counts as a poll, so the first real one waits the full interval: engaged at uptime 100.0, it
    // runs no earlier than 100.85.
    plateProtocolLastPollAt_ = context_.clock().uptime();
    setPlateProtocolActive(outcome.isActive);
    setCaptureModeMessage(CaptureMode::plates, outcome.statusMessage, !outcome.isActive);
    endCaptureModeCommand();
}

void CaptureModesController::pollPlateProtocol() {
    if (!state_.plateProtocolActive || state_.workflowRunning || isProcessingPlateProtocol_) {
        return;
    }
    // Checked before the interval, so that a changed session ends the protocol at this refresh
    // rather than after the wait.
    if (steps_.currentDocumentID() != plateProtocolDocumentID_) {
        stopPlateProtocol();
        return;
    }
    const double now = context_.clock().uptime();
    // Measured from the start of the last poll, not its answer: with a poll at 10.0, a call at
    // 10.5 returns and one at 10.9 goes on.
    if (plateProtocolLastPollAt_ && now - *plateProtocolLastPollAt_ < plateProtocolPollInterval) {
        return;
    }
    plateProtocolLastPollAt_ = now;
    isProcessingPlateProtocol_ = true;
    // The options are copied here, so an edit made while the poll is on its way takes effect with
    // the next one.
    context_.runInBackground(
        [&captureOne = captureOneService_, documentID = plateProtocolDocumentID_,
         lastPath = plateProtocolLastCapturedPath_, lastImageID = plateProtocolLastCapturedImageID_,
         options = state_.plateCaptureOptions] {
            return annotatePlateCapture(captureOne, documentID, lastPath, lastImageID, options);
        },
        [this, token = plateProtocolEngagementToken_](const PlateProtocolPollOutcome& outcome) {
            applyPlateProtocolPoll(token, outcome);
        });
}

CaptureModesController::PlateProtocolPollOutcome CaptureModesController::annotatePlateCapture(
    CaptureOneService& captureOne, const std::optional<std::string>& documentID,
    const std::optional<std::string>& lastCapturedPath,
    const std::optional<std::string>& lastCapturedImageID, const PlateCaptureOptions& options) {
    auto& captures = captureOne.captures();
    const auto latest = captures.lastCaptureDetails(documentID);
    // Without Capture One's id a capture cannot be told apart from the one seen last.
    const auto imageID = latest ? trimmedNonEmpty(latest->imageID) : std::nullopt;
    // The empty outcome leaves the baseline as it was, so the capture can still be found new once
    // its id is reported.
    if (!imageID) {
        return {};
    }
    // The id decides whenever the baseline has one: last "41" and latest "42" is new, while "41"
    // again is not, even if its path has changed, as after a rename. The path is compared only
    // when the engagement found no id.
    const bool isNew = lastCapturedImageID ? *imageID != *lastCapturedImageID
                                           : !lastCapturedPath || latest->path != *lastCapturedPath;
    if (!isNew) {
        // Hands back the id as well, so a baseline that held only a path is compared by id from
        // the next poll on.
        return {.lastCapturedPath = latest->path, .imageID = imageID};
    }
    std::optional<std::string> newName;
    // With affix naming off the name stays none, and the capture can still be colour-tagged.
    if (options.useAffixNaming) {
        // The name is built from the file name without folder or extension: "/shots/IMG_0012.tif"
        // gives "IMG_0012".
        newName = renderPlateCaptureName(
            {.captureName = std::filesystem::path(latest->path).stem().string(),
             .namingTemplate = options.affixText,
             .namingFormat = latest->namingFormat,
             .insertBeforeCounter = options.insertAffixBeforeCounter,
             .asPrefix = options.affixPosition == PlateAffixPosition::prefix,
             .counterValue = latest->counterValue,
             .counterIncrement = latest->counterIncrement,
             .captureNameText = latest->captureName});
    }
    const auto colorTag =
        options.colorTag ? std::optional<std::int64_t>(*options.colorTag) : std::nullopt;
    // Not retried when it fails: the capture counts as seen, and the next poll waits for the
    // next new one.
    const bool annotated = captures.renameAndTagCapture(latest->path, newName, std::nullopt, false,
                                                        colorTag, documentID);
    return {.lastCapturedPath = latest->path,
            .statusMessage = annotated ? "Plate protocol applied"
                                       : "Plate protocol could not annotate latest capture",
            .imageID = imageID};
}

void CaptureModesController::applyPlateProtocolPoll(std::optional<Token> token,
                                                    const PlateProtocolPollOutcome& outcome) {
    // The busy flag is left alone on this return, because it may by now belong to a poll of the
    // newer engagement.
    if (plateProtocolEngagementToken_ != token) {
        return;
    }
    // Cleared before the checks below, since an early return that left it set would block all
    // further polls of this engagement.
    isProcessingPlateProtocol_ = false;
    if (!state_.plateProtocolActive) {
        return;
    }
    if (steps_.currentDocumentID() != plateProtocolDocumentID_) {
        // The strip left the protocol's session while Capture One answered: the answer is
        // stale, and the protocol goes off now rather than at the next poll.
        stopPlateProtocol();
        return;
    }
    // A missing path or id means the poll learned nothing about it, so the earlier value is kept.
    if (outcome.lastCapturedPath) {
        plateProtocolLastCapturedPath_ = outcome.lastCapturedPath;
    }
    if (outcome.imageID) {
        plateProtocolLastCapturedImageID_ = outcome.imageID;
    }
    if (outcome.statusMessage) {
        // The status line only: the last capture-mode message stays the engagement's.
        context_.showStatus(*outcome.statusMessage);
    }
}

void CaptureModesController::togglePlateProtocol() {
    // Tested first, so the protocol can be turned off even while a Set is being applied. During an
    // engagement the protocol is not yet on, so another toggle starts a new engagement that
    // replaces it.
    if (state_.plateProtocolActive) {
        stopPlateProtocol();
    } else if (steps_.isSetRecallRunning()) {
        setCaptureModeMessage(CaptureMode::plates, "Wait for the set to finish applying.", true);
    } else {
        startPlateProtocol();
    }
}

void CaptureModesController::stopPlateProtocol() {
    setPlateProtocolActive(false);
    // Makes answers still on their way mismatch. Since a dropped answer does not clear the busy
    // flag, that is done below.
    plateProtocolEngagementToken_.reset();
    plateProtocolDocumentID_.reset();
    plateProtocolLastCapturedImageID_.reset();
    plateProtocolLastCapturedPath_.reset();
    plateProtocolLastPollAt_.reset();
    isProcessingPlateProtocol_ = false;
    context_.busyOwners().begin(Busy::captureModeCommand);
    setCaptureModeMessage(CaptureMode::plates, "Plate protocol off", false);
    endCaptureModeCommand();
}

void CaptureModesController::setPlateProtocolActive(bool active) {
    // The camera's live reads, the Lock and the camera commands stay away while it is on.
    if (active) {
        context_.busyOwners().begin(Busy::plateProtocol);
    } else {
        // Also reached when the protocol never came on, after a failed engagement or a stop during
        // one, so ending must work without a matching begin.
        context_.busyOwners().end(Busy::plateProtocol);
    }
    context_.publish(state_, &CaptureModesState::plateProtocolActive, active);
}

}  // namespace lumora
