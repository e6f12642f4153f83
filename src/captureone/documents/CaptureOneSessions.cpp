#include "captureone/documents/CaptureOneSessions.h"

#include <algorithm>

#include "captureone/capture/CaptureOneSelectionScripts.h"
#include "captureone/documents/OpenSessions.h"
#include "captureone/documents/OpenSessionsScripts.h"
#include "captureone/runner/BridgeContext.h"

namespace lumora {

namespace {
constexpr double openSessionDocumentsTimeout = 2.5;
constexpr double openSessionKeysTimeout = 0.75;
constexpr double selectFilterWalkTimeout = 3;
}  // namespace

CaptureOneSessions::CaptureOneSessions(BridgeContext& context, std::filesystem::path sqliteToolPath)
    : context_(context),
      sessionCatalogue_(
          [&context](const std::filesystem::path& executable,
                     const std::vector<std::string>& arguments,
                     double timeout) { return context.runProcess(executable, arguments, timeout); },
          std::move(sqliteToolPath)) {}

CaptureOneExpected<std::vector<CaptureOneSessionDescriptor>>
CaptureOneSessions::openSessionDocuments() const {
    const auto bundleIdentifier = context_.captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::unexpected(
            CaptureOneServiceError::captureOneUnavailable("Capture One is not running"));
    }
    return parseOpenSessionDocuments(context_.runAppleScript(
        scripts::openSessionDocumentsScript(*bundleIdentifier), openSessionDocumentsTimeout));
}

CaptureOneExpected<std::vector<std::string>> CaptureOneSessions::openSessionKeys() const {
    const auto bundleIdentifier = context_.captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::vector<std::string>();
    }
    return parseOpenSessionKeys(context_.runAppleScript(
        scripts::openSessionKeysScript(*bundleIdentifier), openSessionKeysTimeout));
}

CaptureOneExpected<std::vector<std::string>> CaptureOneSessions::imagePathsMatchingSelectFilter(
    std::string_view capturePath, const std::optional<std::string>& documentFolderPath,
    const SelectFilter& filter) const {
    auto normalized = filter;
    normalized.normalize();
    if (normalized.ratings.empty() && normalized.colorTags.empty()) {
        return std::vector<std::string>();
    }
    const auto sessionFolder = sessionFolderPath(documentFolderPath, capturePath);
    if (sessionFolder) {
        if (auto paths = sessionCatalogue_.catalogueSelectFilterPaths(
                normalized.mode, normalized.ratings, normalized.colorTags,
                normalized.ratingComparisons, *sessionFolder)) {
            std::ranges::sort(*paths);
            return *paths;
        }
    }
    // Without a readable catalogue Capture One walks the document's variants itself.
    const auto bundleIdentifier = context_.captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::unexpected(
            CaptureOneServiceError::captureOneUnavailable("Capture One is not running."));
    }
    const auto reply = context_.runAppleScript(
        scripts::selectFilterWalkScript(*bundleIdentifier, normalized.mode == SelectFilterMode::all,
                                        normalized.ratings, normalized.colorTags,
                                        normalized.ratingComparisons),
        selectFilterWalkTimeout);
    if (!reply) {
        return std::vector<std::string>();
    }
    return scriptedSelectFilterPaths(*reply, sessionFolder);
}

}  // namespace lumora
