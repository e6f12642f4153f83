/*
 * Lists the open sessions and finds the images that match a select filter. The listings each run
 * one script and leave the reply to a parser. The filter search tries the session's catalogue
 * first and runs a script in Capture One only when that gives no answer.
 */
#include <algorithm>

#include "captureone/CaptureOneService.h"
#include "captureone/capture/CaptureOneSelectionScripts.h"
#include "captureone/documents/OpenSessions.h"
#include "captureone/documents/OpenSessionsScripts.h"

namespace lumora {

namespace {
constexpr double openSessionDocumentsTimeout = 2.5;
constexpr double openSessionKeysTimeout = 0.75;
constexpr double selectFilterWalkTimeout = 3;
}  // namespace

CaptureOneService::Expected<std::vector<CaptureOneSessionDescriptor>>
CaptureOneService::openSessionDocuments() const {
    const auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::unexpected(ServiceError::captureOneUnavailable("Capture One is not running"));
    }
    // The reply is passed on unchecked, so the parser also has to deal with a missing one.
    return parseOpenSessionDocuments(runAppleScript(
        scripts::openSessionDocumentsScript(*bundleIdentifier), openSessionDocumentsTimeout));
}

CaptureOneService::Expected<std::vector<std::string>> CaptureOneService::openSessionKeys() const {
    const auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        // Without Capture One no session is open, so this is an empty success, where the fuller
        // listing above reports an error.
        return std::vector<std::string>();
    }
    return parseOpenSessionKeys(
        runAppleScript(scripts::openSessionKeysScript(*bundleIdentifier), openSessionKeysTimeout));
}

CaptureOneService::Expected<std::vector<std::string>>
CaptureOneService::imagePathsMatchingSelectFilter(
    std::string_view capturePath, const std::optional<std::string>& documentFolderPath,
    const SelectFilter& filter) const {
    auto normalized = filter;
    normalized.normalize();
    // A filter without ratings and colour tags selects nothing rather than everything, and neither
    // the catalogue nor Capture One is asked.
    if (normalized.ratings.empty() && normalized.colorTags.empty()) {
        return std::vector<std::string>();
    }
    const auto sessionFolder = sessionFolderPath(documentFolderPath, capturePath);
    if (sessionFolder) {
        // The test is whether the catalogue answered, not whether it found something: an empty
        // list is returned as the result and starts no walk.
        if (auto paths = sessionCatalogue_.catalogueSelectFilterPaths(
                normalized.mode, normalized.ratings, normalized.colorTags,
                normalized.ratingComparisons, *sessionFolder)) {
            std::ranges::sort(*paths);
            return *paths;
        }
    }
    // Without a readable catalogue Capture One walks the document's variants itself.
    const auto bundleIdentifier = captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::unexpected(ServiceError::captureOneUnavailable("Capture One is not running."));
    }
    // The script knows just two modes, so any mode other than `all` is passed as false.
    const auto reply =
        runAppleScript(scripts::selectFilterWalkScript(
                           *bundleIdentifier, normalized.mode == SelectFilterMode::all,
                           normalized.ratings, normalized.colorTags, normalized.ratingComparisons),
                       selectFilterWalkTimeout);
    // A walk that gave no reply looks to the caller like a filter without matches.
    if (!reply) {
        return std::vector<std::string>();
    }
    return scriptedSelectFilterPaths(*reply, sessionFolder);
}

}  // namespace lumora
