/*
 * Reads capture naming and last-capture details from Capture One, releases the camera, and renames
 * or tags a captured file. Each method looks up the bundle identifier, runs one script under a
 * time limit and turns the reply into its result, leaving the longer replies to separate parsing
 * functions. No result is kept in the service here, so a caller that compares captures must hold
 * the earlier one itself and pass it in as the baseline.
 */
#include "captureone/CaptureOneService.h"
#include "captureone/capture/CaptureOneCaptureScripts.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr double captureReadTimeout = 3;
constexpr double captureTimeout = 8;
constexpr double renameAndTagTimeout = 7;

}  // namespace

std::optional<CaptureOneWorkflowCapture> CaptureOneService::captureNamingState(
    const std::optional<std::string>& documentID) const {
    auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::nullopt;
    }
    auto reply = runAppleScript(scripts::captureNamingStateScript(*bundleIdentifier, documentID),
                                captureReadTimeout);
    if (!reply) {
        return std::nullopt;
    }
    return captureNamingStateFromReply(*reply);
}

std::optional<std::string> CaptureOneService::captureNameFormat(
    const std::optional<std::string>& documentID) const {
    auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::nullopt;
    }
    auto reply = runAppleScript(scripts::captureNameFormatScript(*bundleIdentifier, documentID),
                                captureReadTimeout);
    if (!reply) {
        return std::nullopt;
    }
    // An empty format comes back as empty text, which differs from nullopt, the result when
    // Capture One was not found or gave no reply.
    return text::trimmedWhiteSpace(*reply);
}

// The three results must be kept apart. False means Capture One was not found or answered
// something other than "true"; nullopt means the command was sent but no reply came, so a picture
// may still have been taken and repeating the call could take a second one.
std::optional<bool> CaptureOneService::capture(const std::optional<std::string>& documentID) const {
    auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return false;
    }
    auto reply =
        runAppleScript(scripts::captureScript(*bundleIdentifier, documentID), captureTimeout);
    if (!reply) {
        return std::nullopt;
    }
    return text::trimmedWhiteSpace(*reply) == "true";
}

std::optional<CaptureOneWorkflowCapture> CaptureOneService::lastCaptureWithCounter(
    std::string_view knownPath, const CaptureOneWorkflowCapture& baseline,
    const std::optional<std::string>& documentID) const {
    auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::nullopt;
    }
    // Only knownPath goes into the script; the baseline stays on this side and is used when the
    // reply is parsed.
    auto reply = runAppleScript(
        scripts::lastCaptureWithCounterScript(*bundleIdentifier, knownPath, documentID),
        captureReadTimeout);
    if (!reply) {
        return std::nullopt;
    }
    return lastCaptureWithCounterFromReply(*reply, baseline);
}

std::optional<CaptureOneWorkflowCapture> CaptureOneService::lastCaptureDetails(
    const std::optional<std::string>& documentID) const {
    auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::nullopt;
    }
    auto reply = runAppleScript(scripts::lastCaptureDetailsScript(*bundleIdentifier, documentID),
                                captureReadTimeout);
    if (!reply) {
        return std::nullopt;
    }
    return lastCaptureDetailsFromReply(*reply);
}

bool CaptureOneService::renameAndTagCapture(std::string_view path,
                                            const std::optional<std::string>& directName,
                                            const std::optional<std::string>& renameSuffix,
                                            bool insertBeforeCounter,
                                            std::optional<std::int64_t> colorTag,
                                            const std::optional<std::string>& documentID) const {
    auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return false;
    }
    // The naming choices and the colour tag are settled into one request before the script is
    // built, so the script builder receives no separate naming options.
    const auto request = scripts::preparedCaptureRenameRequest(path, directName, renameSuffix,
                                                               insertBeforeCounter, colorTag);
    auto reply =
        runAppleScript(scripts::renameAndTagCaptureScript(*bundleIdentifier, request, documentID),
                       renameAndTagTimeout);
    // False also covers a missing reply, so it does not prove that the file kept its old name or
    // tag.
    return reply && text::trimmedWhiteSpace(*reply) == "true";
}

}  // namespace lumora
