/*
 * The document operations of the service: naming the current document, reading its folders,
 * activating a document and showing a folder or file. Each one first looks up the bundle
 * identifier of Capture One and gives up without running a script if there is none. It then runs
 * one script with its own timeout and turns the text reply into a result. Failure is told
 * differently by each kind of method: an empty optional, an error, false, or a message for the
 * user.
 */
#include "captureone/CaptureOneDocumentScripts.h"
#include "captureone/CaptureOneService.h"
#include "model/TrimmedText.h"
#include "text/Text.h"

namespace lumora {

namespace {

// One limit per script, handed to runAppleScript with it; changing one affects a single operation.
constexpr double currentDocumentNameTimeout = 0.75;
constexpr double documentFoldersTimeout = 3;
constexpr double activateDocumentTimeout = 1.5;
constexpr double showFolderTimeout = 1.5;
constexpr double showFileTimeout = 3;

// Keeps empty fields, so positions stay fixed: "a", two tabs and "b" give "a", "" and "b". An
// empty reply gives one empty part, never an empty list.
std::vector<std::string> splitAtTabs(const std::string& reply) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = reply.find('\t', start);
        if (tab == std::string::npos) {
            parts.push_back(reply.substr(start));
            return parts;
        }
        parts.push_back(reply.substr(start, tab - start));
        start = tab + 1;
    }
}

// The reply of a show script turned into the message to show (none on success).
std::optional<std::string> showMessage(const std::optional<std::string>& reply,
                                       std::string_view couldNotShow) {
    // A missing reply is treated as empty text and so ends at the general message below.
    const std::string trimmed = text::trimmedWhiteSpace(reply.value_or(""));
    if (trimmed == "OK") {
        return std::nullopt;
    }
    // Must be tested before the general prefix, or the user would be shown the bare code
    // "NO_DOCUMENT".
    if (trimmed == "ERROR:NO_DOCUMENT") {
        return "Open a Capture One session first";
    }
    if (trimmed.starts_with("ERROR:")) {
        // Drops the 6 characters of "ERROR:", so "ERROR:Busy" shows "Busy".
        return trimmed.substr(6);
    }
    return std::string(couldNotShow);
}

}  // namespace

// Empty when Capture One is not found, when the script gives no reply and when the reply has no
// usable name; callers cannot tell these apart.
std::optional<std::string> CaptureOneService::currentDocumentName() const {
    auto bundleIdentifier = captureOneBundleIdentifier();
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
    if (!reply) {
        return std::unexpected(
            ServiceError::captureOneUnavailable("Capture One scripting failed."));
    }
    const auto parts = splitAtTabs(*reply);
    // The reply holds the name and four paths in fixed order, so at least four tabs are needed.
    // Blank paths still count as fields, and anything past the fifth is ignored.
    if (parts.size() < 5) {
        return std::unexpected(ServiceError::malformedResponse());
    }
    // The name is taken exactly as sent, while each path goes through trimmedNonEmpty and may end
    // up unset.
    return CaptureOneDocumentFolders{
        .sessionName = parts[0],
        .documentFolderPath = trimmedNonEmpty(parts[1]),
        .capturePath = trimmedNonEmpty(parts[2]),
        .selectsPath = trimmedNonEmpty(parts[3]),
        .outputPath = trimmedNonEmpty(parts[4]),
    };
}

// True only when the script answers "true", white space aside; a blank id returns false without
// running a script.
bool CaptureOneService::activateDocument(std::string_view documentID) const {
    auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier || text::trimmedWhiteSpace(documentID).empty()) {
        return false;
    }
    auto reply = runAppleScript(scripts::activateDocumentScript(*bundleIdentifier, documentID),
                                activateDocumentTimeout);
    return reply && text::trimmedWhiteSpace(*reply) == "true";
}

// An empty result means success here; any text is the message to show.
std::optional<std::string> CaptureOneService::showFolderInCaptureOne(
    std::string_view folderPath) const {
    auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return "Capture One is not running";
    }
    auto reply =
        runAppleScript(scripts::showFolderScript(folderPath, *bundleIdentifier), showFolderTimeout);
    return showMessage(reply, "Capture One could not show that folder");
}

// Follows the same convention as showFolderInCaptureOne, with a longer timeout.
std::optional<std::string> CaptureOneService::showFileInCaptureOne(
    std::string_view filePath) const {
    auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return "Capture One is not running";
    }
    auto reply =
        runAppleScript(scripts::showFileScript(filePath, *bundleIdentifier), showFileTimeout);
    return showMessage(reply, "Capture One could not show that file");
}

}  // namespace lumora
