/*
 * Asks Capture One about its documents and steers it: the current name, the folders, activation,
 * and showing a folder or file. A public call hands the bridge a script maker, a time limit and a
 * function that turns the reply into a plain value, an expected result or a message. The first
 * argument of each bridge call is the answer for when Capture One is not running. The class holds
 * nothing but the bridge reference, so its calls need no order among themselves.
 */
#include "captureone/documents/CaptureOneDocuments.h"

#include "captureone/documents/CaptureOneDocumentScripts.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "captureone/runner/ScriptReplies.h"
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
    // A missing reply is read as empty text, so a script that gave no answer ends at the general
    // message below.
    const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
    if (trimmed == "OK") {
        return std::nullopt;
    }
    // This test has to stand before the general prefix test, which would otherwise show the bare
    // code "NO_DOCUMENT" to the user.
    if (trimmed == "ERROR:NO_DOCUMENT") {
        return "Open a Capture One session first";
    }
    // The script's own words follow the six characters of the prefix: "ERROR:Folder is offline" is
    // shown as "Folder is offline".
    if (trimmed.starts_with("ERROR:")) {
        return trimmed.substr(6);
    }
    return std::string(couldNotShow);
}

}  // namespace

std::optional<std::string> CaptureOneDocuments::currentDocumentName() const {
    return context_.runWithCaptureOne(
        std::optional<std::string>(), scripts::currentDocumentNameScript,
        currentDocumentNameTimeout, [](const std::optional<std::string>& reply) {
            // No reply and a blank name both come out as none, so the caller cannot tell them
            // apart.
            return reply ? trimmedNonEmpty(*reply) : std::nullopt;
        });
}

CaptureOneExpected<CaptureOneDocumentFolders> CaptureOneDocuments::documentFolders(
    const std::optional<std::string>& documentID) const {
    using Result = CaptureOneExpected<CaptureOneDocumentFolders>;
    return context_.runWithCaptureOne(
        Result(std::unexpected(CaptureOneServiceError::captureOneNotRunning())),
        [&](std::string_view bundleIdentifier) {
            return scripts::documentFoldersScript(bundleIdentifier, documentID);
        },
        documentFoldersTimeout,
        [](const std::optional<std::string>& reply) -> Result {
            // A missing reply is reported as a scripting failure, apart from a reply that arrived
            // with too few fields.
            if (!reply) {
                return std::unexpected(
                    CaptureOneServiceError::captureOneUnavailable("Capture One scripting failed."));
            }
            const auto parts = detail::splitAtSeparator(*reply, "\t");
            // Parts 0 to 4 are indexed below, so four or fewer must stop here; a sixth part or
            // later is ignored.
            if (parts.size() < 5) {
                return std::unexpected(CaptureOneServiceError::malformedResponse());
            }
            // The session name is passed on exactly as received, while a blank path becomes an
            // absent one.
            return CaptureOneDocumentFolders{
                .sessionName = parts[0],
                .documentFolderPath = trimmedNonEmpty(parts[1]),
                .capturePath = trimmedNonEmpty(parts[2]),
                .selectsPath = trimmedNonEmpty(parts[3]),
                .outputPath = trimmedNonEmpty(parts[4]),
            };
        });
}

bool CaptureOneDocuments::activateDocument(std::string_view documentID) const {
    // A blank identifier is refused before the bridge is used. The trimmed text serves this test
    // only; the script receives the identifier as the caller gave it.
    if (text::trimmedWhiteSpace(documentID).empty()) {
        return false;
    }
    return context_.runWithCaptureOne(
        false,
        [&](std::string_view bundleIdentifier) {
            return scripts::activateDocumentScript(bundleIdentifier, documentID);
        },
        activateDocumentTimeout, isTrueReply);
}

std::optional<std::string> CaptureOneDocuments::showFolderInCaptureOne(
    std::string_view folderPath) const {
    return showInCaptureOne(scripts::showFolderScript, folderPath, showFolderTimeout,
                            "Capture One could not show that folder");
}

std::optional<std::string> CaptureOneDocuments::showFileInCaptureOne(
    std::string_view filePath) const {
    return showInCaptureOne(scripts::showFileScript, filePath, showFileTimeout,
                            "Capture One could not show that file");
}

std::optional<std::string> CaptureOneDocuments::showInCaptureOne(
    Script (*makeScript)(std::string_view path, std::string_view bundleIdentifier),
    std::string_view path, double timeout, std::string_view couldNotShow) const {
    // The makers of show scripts take the path first and the bundle identifier second, the reverse
    // of the other scripts here. Both are string views, so the compiler would not notice a swap.
    return context_.runWithCaptureOne(
        std::optional<std::string>(captureOneNotRunningMessage),
        [&](std::string_view bundleIdentifier) { return makeScript(path, bundleIdentifier); },
        timeout,
        [&](const std::optional<std::string>& reply) { return showMessage(reply, couldNotShow); });
}

}  // namespace lumora
