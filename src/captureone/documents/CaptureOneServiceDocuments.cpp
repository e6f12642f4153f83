/*
 * Handles document requests directly on the service: name, folders, activation, and showing a
 * folder or file. A request first finds Capture One's bundle identifier, then runs one script
 * under its own time limit and interprets the reply. Each method has its own answer for a missing
 * Capture One: none, an error, false or a message. The two show methods differ only in script,
 * limit and fallback text, and share one helper for the rest.
 */
#include "captureone/CaptureOneService.h"
#include "captureone/documents/CaptureOneDocumentScripts.h"
#include "captureone/runner/detail/CameraReplyText.h"
#include "model/TrimmedText.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr double currentDocumentNameTimeout = 0.75;
constexpr double documentFoldersTimeout = 3;
constexpr double activateDocumentTimeout = 1.5;
constexpr double showFolderTimeout = 1.5;
constexpr double showFileTimeout = 3;

// The reply of a show script turned into the message to show (none on success).
std::optional<std::string> showMessage(const std::optional<std::string>& reply,
                                       std::string_view couldNotShow) {
    // With no reply the text is empty, matches none of the cases and falls through to the caller's
    // fallback message.
    const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
    if (trimmed == "OK") {
        return std::nullopt;
    }
    // The exact code is tested ahead of its own prefix; in the other order the user would read
    // "NO_DOCUMENT".
    if (trimmed == "ERROR:NO_DOCUMENT") {
        return "Open a Capture One session first";
    }
    // Only the prefix is cut off, so "ERROR:No such file" becomes "No such file".
    if (trimmed.starts_with("ERROR:")) {
        return trimmed.substr(6);
    }
    return std::string(couldNotShow);
}

}  // namespace

std::optional<std::string> CaptureOneService::currentDocumentName() const {
    auto bundleIdentifier = captureOneBundleIdentifier();
    // None has three causes in this method: Capture One is not running, the script gave no reply,
    // or the name was blank.
    if (!bundleIdentifier) {
        return std::nullopt;
    }
    auto reply = runAppleScript(scripts::currentDocumentNameScript(*bundleIdentifier),
                                currentDocumentNameTimeout);
    if (!reply) {
        return std::nullopt;
    }
    return trimmedNonEmpty(*reply);
}

CaptureOneService::Expected<CaptureOneDocumentFolders> CaptureOneService::documentFolders(
    const std::optional<std::string>& documentID) const {
    auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::unexpected(ServiceError::captureOneUnavailable("Capture One is not running"));
    }
    auto reply = runAppleScript(scripts::documentFoldersScript(*bundleIdentifier, documentID),
                                documentFoldersTimeout);
    // No reply at all means that scripting failed; a reply of the wrong shape gets a different
    // error below.
    if (!reply) {
        return std::unexpected(
            ServiceError::captureOneUnavailable("Capture One scripting failed."));
    }
    const auto parts = detail::splitAtSeparator(*reply, "\t");
    // Guards the indexes 0 to 4 used below. Additional parts do no harm and are not read.
    if (parts.size() < 5) {
        return std::unexpected(ServiceError::malformedResponse());
    }
    // Blank paths turn into absent values, but the session name is kept untrimmed and may be
    // empty.
    return CaptureOneDocumentFolders{
        .sessionName = parts[0],
        .documentFolderPath = trimmedNonEmpty(parts[1]),
        .capturePath = trimmedNonEmpty(parts[2]),
        .selectsPath = trimmedNonEmpty(parts[3]),
        .outputPath = trimmedNonEmpty(parts[4]),
    };
}

bool CaptureOneService::activateDocument(std::string_view documentID) const {
    auto bundleIdentifier = captureOneBundleIdentifier();
    // A blank identifier never reaches a script. The trimming is for the test alone, and the
    // script gets the original text.
    if (!bundleIdentifier || text::trimmedWhiteSpace(documentID).empty()) {
        return false;
    }
    auto reply = runAppleScript(scripts::activateDocumentScript(*bundleIdentifier, documentID),
                                activateDocumentTimeout);
    // Only "true", with white space around it allowed, counts as success; a missing reply, "false"
    // or "TRUE" all give false.
    return reply && text::trimmedWhiteSpace(*reply) == "true";
}

std::optional<std::string> CaptureOneService::showFolderInCaptureOne(
    std::string_view folderPath) const {
    return showInCaptureOne(scripts::showFolderScript, folderPath, showFolderTimeout,
                            "Capture One could not show that folder");
}

std::optional<std::string> CaptureOneService::showFileInCaptureOne(
    std::string_view filePath) const {
    return showInCaptureOne(scripts::showFileScript, filePath, showFileTimeout,
                            "Capture One could not show that file");
}

std::optional<std::string> CaptureOneService::showInCaptureOne(
    Script (*makeScript)(std::string_view path, std::string_view bundleIdentifier),
    std::string_view path, double timeout, std::string_view couldNotShow) const {
    auto bundleIdentifier = captureOneBundleIdentifier();
    // This case needs a message of its own, because none would tell the caller that the path was
    // shown.
    if (!bundleIdentifier) {
        return "Capture One is not running";
    }
    // The path goes first and the bundle identifier second, unlike in the other script makers of
    // this code; swapped string views would still compile.
    return showMessage(runAppleScript(makeScript(path, *bundleIdentifier), timeout), couldNotShow);
}

}  // namespace lumora
