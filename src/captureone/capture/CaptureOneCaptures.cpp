/*
 * Runs one script per question or command against Capture One and turns its text reply into a
 * typed result. A method gives context_.runWithCaptureOne four things: the value to return when
 * Capture One is not there, a builder that makes the script from the bundle identifier, a timeout,
 * and a reader for the optional reply. No capture state is kept between calls, so the known path
 * and the baseline come from the caller. Only lastCapturedFilePath goes through cameras_ before it
 * runs its script.
 */
#include "captureone/capture/CaptureOneCaptures.h"

#include "captureone/camera/CaptureOneCameras.h"
#include "captureone/capture/CaptureOneCaptureScripts.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/ScriptReplies.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr double captureReadTimeout = 3;
constexpr double captureTimeout = 8;
constexpr double renameAndTagTimeout = 7;
constexpr double lastCapturedFilePathTimeout = 3;

}  // namespace

std::optional<CaptureOneWorkflowCapture> CaptureOneCaptures::captureNamingState(
    const std::optional<std::string>& documentID) const {
    return context_.runWithCaptureOne(
        std::optional<CaptureOneWorkflowCapture>(),
        [&](std::string_view bundleIdentifier) {
            return scripts::captureNamingStateScript(bundleIdentifier, documentID);
        },
        captureReadTimeout,
        [](const std::optional<std::string>& reply) -> std::optional<CaptureOneWorkflowCapture> {
            // An absent reply means the script gave no answer, so the parser runs on real text
            // only and the caller gets none.
            return reply ? captureNamingStateFromReply(*reply) : std::nullopt;
        });
}

std::optional<std::string> CaptureOneCaptures::captureNameFormat(
    const std::optional<std::string>& documentID) const {
    return context_.runWithCaptureOne(
        std::optional<std::string>(),
        [&](std::string_view bundleIdentifier) {
            return scripts::captureNameFormatScript(bundleIdentifier, documentID);
        },
        captureReadTimeout, trimmedReply);
}

std::optional<bool> CaptureOneCaptures::capture(
    const std::optional<std::string>& documentID) const {
    // The fallback is an optional that holds false, not an empty one: without Capture One the
    // answer is a definite "no capture", while none is kept for a script that did not answer.
    return context_.runWithCaptureOne(
        std::optional<bool>(false),
        [&](std::string_view bundleIdentifier) {
            return scripts::captureScript(bundleIdentifier, documentID);
        },
        captureTimeout,
        [](const std::optional<std::string>& reply) -> std::optional<bool> {
            // Must come before isTrueReply, whose plain bool would merge "no answer" with
            // "refused". After a timeout the shot may still have been taken, so a caller should
            // not read none as a refusal.
            if (!reply) {
                return std::nullopt;
            }
            return isTrueReply(reply);
        });
}

std::optional<CaptureOneWorkflowCapture> CaptureOneCaptures::lastCaptureWithCounter(
    std::string_view knownPath, const CaptureOneWorkflowCapture& baseline,
    const std::optional<std::string>& documentID) const {
    return context_.runWithCaptureOne(
        std::optional<CaptureOneWorkflowCapture>(),
        [&](std::string_view bundleIdentifier) {
            return scripts::lastCaptureWithCounterScript(bundleIdentifier, knownPath, documentID);
        },
        captureReadTimeout,
        [&](const std::optional<std::string>& reply) -> std::optional<CaptureOneWorkflowCapture> {
            // The script replies with empty text while the newest file is still knownPath, so a
            // caller can ask again with the same path and baseline until a new file shows up.
            return reply ? lastCaptureWithCounterFromReply(*reply, baseline) : std::nullopt;
        });
}

std::optional<CaptureOneWorkflowCapture> CaptureOneCaptures::lastCaptureDetails(
    const std::optional<std::string>& documentID) const {
    return context_.runWithCaptureOne(
        std::optional<CaptureOneWorkflowCapture>(),
        [&](std::string_view bundleIdentifier) {
            return scripts::lastCaptureDetailsScript(bundleIdentifier, documentID);
        },
        captureReadTimeout,
        [](const std::optional<std::string>& reply) -> std::optional<CaptureOneWorkflowCapture> {
            return reply ? lastCaptureDetailsFromReply(*reply) : std::nullopt;
        });
}

bool CaptureOneCaptures::renameAndTagCapture(std::string_view path,
                                             const std::optional<std::string>& directName,
                                             const std::optional<std::string>& renameSuffix,
                                             bool insertBeforeCounter,
                                             std::optional<std::int64_t> colorTag,
                                             const std::optional<std::string>& documentID) const {
    return context_.runWithCaptureOne(
        false,
        [&](std::string_view bundleIdentifier) {
            // The raw inputs are prepared only when a script is really built. Absent names become
            // empty text and the tag is clamped: 300 is sent as 255, and -1 becomes 0, which
            // leaves the tag alone.
            return scripts::renameAndTagCaptureScript(
                bundleIdentifier,
                scripts::preparedCaptureRenameRequest(path, directName, renameSuffix,
                                                      insertBeforeCounter, colorTag),
                documentID);
        },
        renameAndTagTimeout, isTrueReply);
}

std::optional<std::string> CaptureOneCaptures::lastCapturedFilePath(
    const std::optional<std::string>& cameraIdentifier, bool fallbackToSelection,
    const std::optional<std::string>& documentID) {
    // None from here means the question was never asked; empty text from the script below is a
    // real answer, that there is no file.
    if (!cameras_.selectNamedCamera(cameraIdentifier, documentID)) {
        return std::nullopt;
    }
    return context_.runWithCaptureOne(
        std::optional<std::string>(),
        [&](std::string_view bundleIdentifier) {
            return scripts::lastCapturedFilePathScript(bundleIdentifier, fallbackToSelection,
                                                       documentID);
        },
        lastCapturedFilePathTimeout, trimmedReply);
}

}  // namespace lumora
