/*
 * Carries out camera writes in Capture One and reports which values were read back afterwards. A
 * write runs one script, turns its reply into a failure or a go-ahead, drops the cached document
 * snapshots and polls the settings until they match or the reads run out. The Lock pass leaves
 * reading, correcting and re-reading to a single script and parses its answer. Write failures
 * travel inside the result, while the Lock pass returns an error when it has no usable reading and
 * puts a refused correction beside the observed values.
 */
#include "captureone/camera/CaptureOneCameraWrites.h"

#include <algorithm>

#include "camera/values/CameraDisplayNames.h"
#include "captureone/camera/CameraSettingsReplies.h"
#include "captureone/camera/CaptureOneCameraReads.h"
#include "captureone/camera/CaptureOneCameraWriteScripts.h"
#include "captureone/camera/CaptureOneCameras.h"
#include "captureone/documents/CaptureOneFastDocuments.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/CaptureOneAutomation.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "captureone/runner/detail/CameraReplyText.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr double lockReadTimeout = 0.95;
constexpr double minimumReadBackDelay = 0.02;

}  // namespace

// The `scripts::` qualifier selects the free builder, since the bare name here means this member.
// The target is first turned into a selection by `parts_.cameras`.
Script CaptureOneCameraWrites::cameraSettingsWriteScript(
    const CameraControlRequest& request, std::string_view bundleIdentifier,
    const std::optional<std::string>& targetCamera, const std::optional<std::string>& documentID,
    bool collectFailures) {
    return scripts::cameraSettingsWriteScript(
        request, bundleIdentifier, parts_.cameras.cameraSelection(targetCamera, true, true),
        documentID, collectFailures);
}

// Sets just the reads, delay and timeout; how a refusal is treated and which reading is kept stay
// at the defaults of CameraWriteReadBack.
CameraControlApplyResult CaptureOneCameraWrites::applyCameraSettings(
    const CameraControlRequest& request, const std::optional<std::string>& targetCamera,
    const std::optional<std::string>& documentID, int attempts, double delay, double timeout) {
    return writeWithReadBack(request, targetCamera, documentID,
                             {.reads = attempts, .delay = delay, .timeout = timeout});
}

CameraControlApplyResult CaptureOneCameraWrites::writeWithReadBack(
    const CameraControlRequest& request, const std::optional<std::string>& targetCamera,
    const std::optional<std::string>& documentID, const CameraWriteReadBack& how) {
    const auto requested = request.requestedFields();
    // With nothing to set, no write script is run, and the one reading is returned as it came,
    // without a failureReason even if it is empty.
    if (requested.empty()) {
        return {.request = request,
                .verifiedSettings = parts_.reads.readCameraSettings(
                    documentID, CameraSettingsReadMode::fastPolling)};
    }
    // Marks each requested field as mismatched, since no reading confirms any of them. This lambda
    // and the callbacks below capture by reference, so they must not outlive the call.
    const auto failed = [&](std::string reason) {
        return CameraControlApplyResult{
            .request = request, .mismatchedFields = requested, .failureReason = std::move(reason)};
    };
    // One choice drives both sides: the script goes on past a refused field, and its "SET_FAILED:"
    // reply leads to read-backs instead of ending the write. If the two were separated, the
    // read-backs could wait for fields that were not attempted.
    const bool refusalIsReadBack = how.refusal == CameraWriteReadBack::Refusal::isReadBack;
    return context_.runWithCaptureOne(
        failed(std::string(captureOneNotRunningMessage)),
        [&](std::string_view bundleIdentifier) {
            return cameraSettingsWriteScript(request, bundleIdentifier, targetCamera, documentID,
                                             refusalIsReadBack);
        },
        how.timeout,
        [&](const std::optional<std::string>& reply) {
            // A missing reply and a blank one are treated alike, as no response.
            const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
            if (trimmed.empty()) {
                return failed("Capture One did not respond");
            }
            std::optional<std::string> refusal;
            if (trimmed != "OK") {
                auto message = cameraWriteFailureMessage(trimmed);
                // Replies such as "NO_CAMERA" end the write in either mode: the script gives them
                // before it sets a field, so there is nothing to read back.
                if (!refusalIsReadBack || !trimmed.starts_with(scripts::replies::setFailedPrefix)) {
                    return failed(std::move(message));
                }
                refusal = std::move(message);
            }
            // Values cached before the write must not answer the read-backs, whether every
            // field took or only some did.
            parts_.fastDocuments.invalidateFastDocumentSnapshotCache();
            return verifiedCameraSettings(request, documentID, how, refusal);
        });
}

CameraControlApplyResult CaptureOneCameraWrites::verifiedCameraSettings(
    const CameraControlRequest& request, const std::optional<std::string>& documentID,
    const CameraWriteReadBack& how, const std::optional<std::string>& refusal) {
    // Without read-backs an accepted write is returned with no verified settings and no failure,
    // and a refusal is the one thing left to report.
    if (how.reads < 1) {
        if (refusal) {
            return {.request = request,
                    .mismatchedFields = request.requestedFields(),
                    .failureReason = refusal};
        }
        return {.request = request};
    }

    auto& clock = how.clock ? *how.clock : context_.runner().clock();
    std::optional<CameraSettings> kept;
    for (int read = 0; read < how.reads; ++read) {
        if (read > 0) {
            // The first read comes at once and the pause falls between reads: 3 reads with a delay
            // of 0.01 sleep twice, for 0.02 each time.
            clock.sleepFor(std::max(how.delay, minimumReadBackDelay));
        }
        const auto reading =
            parts_.reads.readCameraSettings(documentID, CameraSettingsReadMode::fastPolling);
        // A full match ends the polling and wins over a refusal, so a refused field that already
        // holds the requested value counts as verified.
        if (reading && mismatchedFields(request, reading).empty()) {
            return {.request = request, .verifiedSettings = reading};
        }
        // Decides what an empty read does to an earlier one. If the first read gives values and
        // the second gives none, `lastRead` ends with nothing, while otherwise the first reading
        // is kept.
        if (reading || how.kept == CameraWriteReadBack::Kept::lastRead) {
            kept = reading;
        }
    }
    // The reason is picked by how much is known: the refusal text first, then a mismatch if a
    // reading was kept, and lastly that nothing could be verified.
    return {.request = request,
            .verifiedSettings = kept,
            .mismatchedFields = mismatchedFields(request, kept),
            .failureReason =
                refusal ? *refusal
                : kept  ? std::string("Capture One readback did not match the requested settings")
                        : std::string("Capture One applied the request, but Lumora could not "
                                       "verify the new values")};
}

// The `lumora::` qualifier is needed: the bare name would find this member and recurse without
// end.
std::vector<CameraControlField> CaptureOneCameraWrites::mismatchedFields(
    const CameraControlRequest& request, const std::optional<CameraSettings>& readBack) {
    return lumora::mismatchedFields(request, readBack);
}

// Compares the whole reply, so callers pass it trimmed; stray blanks would lead to one of the
// general messages.
std::string CaptureOneCameraWrites::cameraWriteFailureMessage(std::string_view reply) {
    if (reply == "NO_DOCUMENT") {
        return "Capture One has no open document";
    }
    if (reply == "NO_CAMERA") {
        return "Capture One does not have an active camera selected";
    }
    if (reply == "SELECT_FAILED") {
        return "Capture One could not select the assigned camera";
    }
    if (reply == "SET_FAILED:iso") {
        return "Capture One failed to apply ISO";
    }
    if (reply == "SET_FAILED:shutter") {
        return "Capture One failed to apply Shutter";
    }
    if (reply == "SET_FAILED:aperture") {
        return "Capture One failed to apply Aperture";
    }
    // Has to follow the exact tokens, which share this prefix and would otherwise lose their field
    // names.
    if (reply.starts_with(scripts::replies::setFailedPrefix)) {
        return "Capture One failed to apply the requested value";
    }
    return "Capture One could not apply the requested settings";
}

CaptureOneExpected<CameraLockWatchdogResult> CaptureOneCameraWrites::readAndCorrectCameraSettings(
    const CameraControlRequest& request, const std::optional<std::string>& documentID,
    const std::optional<std::string>& expectedCameraIdentifier) {
    const auto bundleIdentifier = context_.captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::unexpected(CaptureOneServiceError::captureOneNotRunning());
    }
    parts_.automation.ensureAutomationAccess(*bundleIdentifier, true);

    const auto reply = context_.runAppleScript(
        lockScripts_.script(request, *bundleIdentifier, documentID, expectedCameraIdentifier),
        lockReadTimeout, ScriptRunnerState::lockPacingInterval);
    auto parsed = detail::activeCameraReply(reply);
    if (!parsed) {
        return std::unexpected(parsed.error());
    }
    // The guard answers before any value is read or set.
    if (parsed->text.starts_with(scripts::replies::cameraMismatchPrefix)) {
        return detail::unavailable("The saved preset belongs to a different camera");
    }
    const auto observed =
        CameraSettingsReplies::parseCameraSettingsAndLensReply(parsed->settingsReply());
    // Without parsed values the pass is an error, even if the script did send a correction.
    if (!observed) {
        return detail::unavailable("Capture One did not expose live camera settings");
    }
    const auto identifiers = parts_.cameras.storedAvailableIdentifiers();
    const auto& parts = parsed->parts;
    // A reply with fewer than 6 fields has no status and counts as "UNCHANGED", so it reports
    // neither a correction nor a failure.
    const std::string status =
        parts.size() >= 6 ? text::trimmedWhiteSpace(parts[5]) : std::string("UNCHANGED");

    CameraLockWatchdogResult result{
        .camera = CaptureOneCameras::replyCameraDescriptor(parsed->cameraKey(), parsed->cameraName,
                                                           identifiers),
        .observedSettings = *observed,
        .correctionSent = status == "SENT",
    };
    // A refusal does not discard the pass: the observed settings stay in the result beside the
    // message. For "SET_FAILED:shutter" correctionSent is false, even if ISO was set in the same
    // pass.
    if (status.starts_with(scripts::replies::setFailedPrefix)) {
        result.correctionFailure = cameraWriteFailureMessage(status);
    }
    return result;
}

}  // namespace lumora
