/*
 * Carries out the steps of a bracket run by sending script calls to Capture One and turning a
 * failed call into a false or empty result. prepare has to come first: it stores the document that
 * the later calls pass on, and the latest capture that the first new file is compared with. From
 * then on captureAndConfirm replaces that capture with each confirmed one and renameAndTag follows
 * it through a rename, so the comparison uses the current path. Most steps also add their duration
 * to the diagnostics.
 */
#include "capture/CaptureOneWorkflowCamera.h"

#include <algorithm>

#include "captureone/CaptureOneService.h"
#include "captureone/camera/CaptureOneCameraAttributes.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "captureone/camera/CaptureOneCameraWrites.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "captureone/capture/CaptureOneCaptures.h"
#include "captureone/capture/CaptureOneFocus.h"
#include "captureone/documents/CaptureOneDocuments.h"
#include "captureone/documents/CaptureOneFastDocuments.h"
#include "captureone/runner/BridgeContext.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "text/Text.h"

namespace lumora {

// Takes the end time at the moment of the call, so it has to follow the timed step directly; work
// placed in between would be counted as part of the step.
void CaptureOneWorkflowCamera::record(std::string phase, double startedAt,
                                      std::optional<std::string> detail) {
    diagnostics_.append(std::move(phase), clock_.uptime() - startedAt, std::move(detail));
}

// The document is activated before the camera is selected, because the selection is made for that
// document. The first step that fails ends the preparation, and no frame is held then, because
// lastFrame_ is cleared before either step can fail.
bool CaptureOneWorkflowCamera::prepare(const std::optional<std::string>& documentID,
                                       const std::optional<std::string>& cameraIdentifier) {
    documentID_ = documentID;
    lastFrame_.reset();
    if (documentID && !service_.documents().activateDocument(*documentID)) {
        return false;
    }
    // An empty identifier counts as no identifier: the selection is skipped and the run goes on
    // with the camera that is already active.
    if (cameraIdentifier && !cameraIdentifier->empty() &&
        !service_.cameras().selectCamera(*cameraIdentifier, documentID_)) {
        return false;
    }
    // One read serves two purposes: namingContext_ stays as it was before the run, while
    // lastFrame_ moves on with each capture. An empty result does not fail the preparation;
    // captureAndConfirm then reads the baseline path itself.
    namingContext_ = service_.captures().captureNamingState(documentID_);
    lastFrame_ = namingContext_;
    return true;
}

std::optional<CameraSettings> CaptureOneWorkflowCamera::readLiveSettings() {
    return service_.cameraReads().readCameraSettings(documentID_,
                                                     CameraSettingsReadMode::fastPolling);
}

std::vector<std::string> CaptureOneWorkflowCamera::availableExposureValues(
    ExposureBracketDriver driver) {
    using scripts::CameraValueListProperty;
    auto& attributes = service_.cameraAttributes();
    if (driver == ExposureBracketDriver::iso) {
        return attributes.cameraPropertyValues(CameraValueListProperty::availableISOSettings,
                                               std::nullopt, documentID_);
    }
    auto values = attributes.cameraPropertyValues(CameraValueListProperty::availableShutterSpeeds,
                                                  std::nullopt, documentID_);
    // The second property is asked only when the first gives no values, so a camera that fills the
    // first list costs one script call instead of two.
    if (values.empty()) {
        values = attributes.cameraPropertyValues(
            CameraValueListProperty::availableShutterSpeedSettings, std::nullopt, documentID_);
    }
    return values;
}

std::optional<std::string> CaptureOneWorkflowCamera::captureNameFormat() {
    // The format read by prepare holds for the whole run; Capture One is asked again only when no
    // naming state could be read.
    if (namingContext_) {
        return namingContext_->namingFormat;
    }
    return service_.captures().captureNameFormat(documentID_);
}

CaptureNamingData CaptureOneWorkflowCamera::lastCaptureNaming() {
    // Without a frame the defaults go out: no counter value, an increment of 1 and no capture
    // name.
    if (!lastFrame_) {
        return {};
    }
    return {lastFrame_->counterValue, lastFrame_->counterIncrement, lastFrame_->captureName};
}

bool CaptureOneWorkflowCamera::writeExposure(const CameraControlRequest& request) {
    // A request without fields counts as written, and no script is run for it.
    if (request.requestedFields().empty()) {
        return true;
    }
    const auto bundleIdentifier = service_.context().captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return false;
    }
    const Script script = service_.cameraWrites().cameraSettingsWriteScript(
        request, *bundleIdentifier, std::nullopt, documentID_, false);
    const auto reply =
        service_.context().runAppleScript(script, exposureWriteTimeout, scriptPacing);
    // Success needs an explicit OK from the script. White space around it is ignored, while a
    // missing reply, as after a timeout, counts as a failed write.
    if (!reply || text::trimmedWhiteSpace(*reply) != "OK") {
        return false;
    }
    // The cached snapshot dates from before the write, so it is dropped once the write is
    // confirmed; a failed write leaves it in place.
    service_.fastDocuments().invalidateFastDocumentSnapshotCache();
    return true;
}

bool CaptureOneWorkflowCamera::restoreExposure(const std::string& value,
                                               ExposureBracketDriver driver) {
    CameraControlRequest request;
    (driver == ExposureBracketDriver::shutter ? request.shutter : request.iso) = value;
    // The time is taken here and not in writeExposure, because the bracket loop times its own
    // calls of writeExposure and would otherwise report each write twice.
    const double startedAt = clock_.uptime();
    const bool written = writeExposure(request);
    record("exposure write", startedAt);
    return written;
}

std::optional<std::string> CaptureOneWorkflowCamera::captureAndConfirm(
    const std::function<bool()>& isCancelled, const std::function<void()>& progress, double wait) {
    const double startedAt = clock_.uptime();
    auto& captures = service_.captures();
    // With no known frame Capture One is asked for the latest path. If it has none, the baseline
    // is empty and the first path reported counts as new.
    const std::string baseline = text::trimmedWhiteSpace(
        lastFrame_ ? lastFrame_->path
                   : captures.lastCapturedFilePath(std::nullopt, false, documentID_).value_or(""));
    std::optional<std::string> confirmed;
    // Tries at most twice. Only an explicit false from the first try leads to a second after
    // retriggerDelay, and cancellation is asked again before it, so that a stop during the pause
    // prevents the shot.
    const auto trigger = [&]() -> bool {
        if (isCancelled()) {
            return false;
        }
        progress();
        // No reply is a script that timed out: the shutter may have fired, so the file is
        // waited for all the same.
        if (captures.capture(documentID_).value_or(true)) {
            return true;
        }
        clock_.sleepFor(retriggerDelay);
        if (isCancelled()) {
            return false;
        }
        progress();
        return captures.capture(documentID_).value_or(true);
    };
    if (trigger()) {
        clock_.sleepFor(0.05);
        // The time runs from after the trigger, and a wait below 1 second is raised to 1: 0.3
        // gives 1.0, 20 stays 20.
        const double deadline = clock_.uptime() + std::max(wait, shortestConfirmationWait);
        for (;;) {
            progress();
            const auto frame = namingContext_ ? captures.lastCaptureWithCounter(
                                                    baseline, *namingContext_, documentID_)
                                              : captures.lastCaptureDetails(documentID_);
            // A report that still names the baseline means the new file has not arrived yet, so
            // polling goes on. The deadline is tested after a poll, which gives at least one look
            // at the result however slow the script is.
            if (frame && frame->path != baseline) {
                // The frame keeps the path as Capture One reported it, as the baseline for the
                // next shot; the caller gets the standardized form.
                lastFrame_ = frame;
                confirmed = standardizedPath(frame->path);
                break;
            }
            clock_.sleepFor(pollInterval);
            if (clock_.uptime() >= deadline) {
                break;
            }
        }
    }
    record("capture and file confirmation", startedAt);
    return confirmed;
}

bool CaptureOneWorkflowCamera::renameAndTag(const std::string& path,
                                            const std::optional<std::string>& newName,
                                            std::optional<int> colorTag) {
    const double startedAt = clock_.uptime();
    const bool done = service_.captures().renameAndTagCapture(
        path, newName, std::nullopt, false,
        colorTag ? std::optional<std::int64_t>(*colorTag) : std::nullopt, documentID_);
    record("rename and tag", startedAt);
    // Only the frame confirmed last is updated, since it is the next baseline. With the old path
    // left in it, the renamed file would differ from the baseline and pass for a new capture.
    if (lastFrame_ && lastFrame_->path == path) {
        lastFrame_ = lastFrame_->applyingRename(newName, done);
    }
    return done;
}

// The returned state is what restoreFocusMode needs later, so the caller has to keep it until the
// run ends.
std::optional<FocusRestoreState> CaptureOneWorkflowCamera::prepareFocus(bool openLiveView) {
    const double startedAt = clock_.uptime();
    auto state = service_.focus().prepareSingleFocusMode(std::nullopt, documentID_, openLiveView);
    record("focus setup", startedAt);
    return state;
}

FocusMoveOutcome CaptureOneWorkflowCamera::moveFocus(int amount) {
    const double startedAt = clock_.uptime();
    auto& focus = service_.focus();
    const FocusMoveOutcome outcome = focus.adjustFocus(amount, std::nullopt, documentID_);
    record("focus move", startedAt);
    // The reason for a focus error goes into the report as an event of its own with 0 seconds,
    // since the outcome alone does not carry it.
    if (const auto& error = focus.lastWorkflowFocusError()) {
        diagnostics_.append("result", 0, *error);
    }
    return outcome;
}

bool CaptureOneWorkflowCamera::beginLiveView() {
    return service_.focus().beginLiveView(std::nullopt, documentID_);
}

void CaptureOneWorkflowCamera::restoreFocusMode(const FocusRestoreState& state) {
    const double startedAt = clock_.uptime();
    service_.focus().restoreFocusAttributes(state, std::nullopt, documentID_);
    record("focus mode restoration", startedAt);
}

}  // namespace lumora
