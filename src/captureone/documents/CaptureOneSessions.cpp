/*
 * Lists Capture One's open sessions and resolves a select filter to image paths, through the
 * bridge. It owns the session catalogue, which starts its processes through the same bridge. A
 * filter search goes from the normalized filter to the catalogue, and only then to a script in
 * Capture One.
 */
#include "captureone/documents/CaptureOneSessions.h"

#include <algorithm>

#include "captureone/capture/CaptureOneSelectionScripts.h"
#include "captureone/documents/OpenSessions.h"
#include "captureone/documents/OpenSessionsScripts.h"
#include "captureone/runner/BridgeContext.h"
#include "captureone/runner/CaptureOneServiceError.h"

namespace lumora {

namespace {
constexpr double openSessionDocumentsTimeout = 2.5;
constexpr double openSessionKeysTimeout = 0.75;
constexpr double selectFilterWalkTimeout = 3;
}  // namespace

// The catalogue keeps a function that refers to the bridge, not to this object, so the bridge must
// outlive the catalogue as well as this class.
CaptureOneSessions::CaptureOneSessions(BridgeContext& context, std::filesystem::path sqliteToolPath)
    : context_(context),
      sessionCatalogue_(
          [&context](const std::filesystem::path& executable,
                     const std::vector<std::string>& arguments,
                     double timeout) { return context.runProcess(executable, arguments, timeout); },
          std::move(sqliteToolPath)) {}

CaptureOneExpected<std::vector<CaptureOneSessionDescriptor>>
CaptureOneSessions::openSessionDocuments() const {
    // Here a missing Capture One is an error, so that a caller can tell it from a running one
    // without open sessions.
    return context_.runWithCaptureOne(
        CaptureOneExpected<std::vector<CaptureOneSessionDescriptor>>(
            std::unexpected(CaptureOneServiceError::captureOneNotRunning())),
        [](std::string_view bundleIdentifier) {
            return scripts::openSessionDocumentsScript(bundleIdentifier);
        },
        openSessionDocumentsTimeout, parseOpenSessionDocuments);
}

CaptureOneExpected<std::vector<std::string>> CaptureOneSessions::openSessionKeys() const {
    // A default expected result holds an empty list, so the key listing succeeds with no keys when
    // Capture One is not running.
    return context_.runWithCaptureOne(
        CaptureOneExpected<std::vector<std::string>>(),
        [](std::string_view bundleIdentifier) {
            return scripts::openSessionKeysScript(bundleIdentifier);
        },
        openSessionKeysTimeout, parseOpenSessionKeys);
}

CaptureOneExpected<std::vector<std::string>> CaptureOneSessions::imagePathsMatchingSelectFilter(
    std::string_view capturePath, const std::optional<std::string>& documentFolderPath,
    const SelectFilter& filter) const {
    // The filter arrives as const, so a copy is normalized; the tests, the catalogue and the
    // script all use that copy.
    auto normalized = filter;
    normalized.normalize();
    // With neither ratings nor colour tags nothing can match, and the search ends before any
    // catalogue or script is used.
    if (normalized.ratings.empty() && normalized.colorTags.empty()) {
        return std::vector<std::string>();
    }
    const auto sessionFolder = sessionFolderPath(documentFolderPath, capturePath);
    if (sessionFolder) {
        // Any list from the catalogue is final, even an empty one. Only a missing answer, or no
        // session folder, leads on to the walk.
        if (auto paths = sessionCatalogue_.catalogueSelectFilterPaths(
                normalized.mode, normalized.ratings, normalized.colorTags,
                normalized.ratingComparisons, *sessionFolder)) {
            std::ranges::sort(*paths);
            return *paths;
        }
    }
    // Without a readable catalogue Capture One walks the document's variants itself.
    return context_.runWithCaptureOne(
        CaptureOneExpected<std::vector<std::string>>(std::unexpected(
            CaptureOneServiceError::captureOneUnavailable("Capture One is not running."))),
        [&](std::string_view bundleIdentifier) {
            // The mode shrinks to a yes or no: true for `all`, false for anything else.
            return scripts::selectFilterWalkScript(
                bundleIdentifier, normalized.mode == SelectFilterMode::all, normalized.ratings,
                normalized.colorTags, normalized.ratingComparisons);
        },
        selectFilterWalkTimeout,
        [&](const std::optional<std::string>& reply)
            -> CaptureOneExpected<std::vector<std::string>> {
            // Once the walk has been tried, a missing reply becomes an empty list; the error above
            // is kept for Capture One not running.
            if (!reply) {
                return std::vector<std::string>();
            }
            return scriptedSelectFilterPaths(*reply, sessionFolder);
        });
}

}  // namespace lumora
