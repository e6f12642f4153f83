/*
 * Reads the cameras of all open documents with one script and answers from the process's shared
 * cache. Calls that may run a script hand the cache a reader, which it uses only when its batch is
 * no longer fresh; the two cached state calls never run one. Snapshots leave here either unchanged
 * or reduced to a camera state.
 */
#include "captureone/documents/CaptureOneFastDocuments.h"

#include "captureone/camera/CaptureOneCameraScripts.h"
#include "captureone/runner/BridgeContext.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr double fastDocumentBatchTimeout = 0.65;

// The identifier and the camera list are kept in any case. Camera and settings are filled only
// from a usable snapshot; otherwise the camera is absent and the four settings stay empty strings.
CaptureOneDocumentCameraState cameraState(const FastDocumentCameraSnapshot& snapshot) {
    CaptureOneDocumentCameraState state{
        .documentID = snapshot.documentID,
        .settings = CameraSettings{"", "", "", ""},
        .availableIdentifiers = snapshot.availableIdentifiers,
    };
    if (snapshot.isUsable()) {
        state.camera = snapshot.camera;
        if (snapshot.settings) {
            state.settings = *snapshot.settings;
        }
    }
    return state;
}

}  // namespace

std::optional<FastDocumentBatch> CaptureOneFastDocuments::fastDocumentBatch(
    std::string_view bundleIdentifier) const {
    const auto reply = context_.runAppleScript(scripts::fastDocumentBatchScript(bundleIdentifier),
                                               fastDocumentBatchTimeout);
    // None tells the cache that the batch failed, so it may go on answering from the previous one
    // for a short while.
    if (!reply) {
        return std::nullopt;
    }
    return parseFastDocumentBatch(*reply);
}

std::optional<FastDocumentCameraSnapshot> CaptureOneFastDocuments::fastDocumentSnapshot(
    std::string_view documentID, std::string_view bundleIdentifier) const {
    // The reader runs while the cache holds its lock, so it must not call back into the cache:
    // that mutex is not recursive.
    return context_.runner().fastDocumentCache().snapshot(
        documentID, [&] { return fastDocumentBatch(bundleIdentifier); });
}

void CaptureOneFastDocuments::invalidateFastDocumentSnapshotCache() const {
    context_.runner().fastDocumentCache().invalidate();
}

std::optional<std::string> CaptureOneFastDocuments::currentDocumentID() const {
    // The lookup comes before the cache, so without a bundle identifier even a fresh cached
    // document is not returned.
    const auto bundleIdentifier = context_.captureOneBundleIdentifier();
    if (!bundleIdentifier) {
        return std::nullopt;
    }
    return context_.runner().fastDocumentCache().currentDocumentID(
        [&] { return fastDocumentBatch(*bundleIdentifier); });
}

std::optional<CaptureOneDocumentCameraState> CaptureOneFastDocuments::cachedDocumentCameraState(
    std::string_view documentID, double maxAge) const {
    // The cache's keys were trimmed when the reply was parsed, so the identifier must be trimmed
    // to match them.
    const std::string identifier = text::trimmedWhiteSpace(documentID);
    if (identifier.empty()) {
        return std::nullopt;
    }
    const auto snapshots = context_.runner().fastDocumentCache().cachedSnapshots(maxAge);
    if (!snapshots) {
        return std::nullopt;
    }
    const auto found = snapshots->find(identifier);
    if (found == snapshots->end()) {
        return std::nullopt;
    }
    return cameraState(found->second);
}

std::optional<std::map<std::string, CaptureOneDocumentCameraState>>
CaptureOneFastDocuments::cachedDocumentCameraStates(double maxAge) const {
    const auto snapshots = context_.runner().fastDocumentCache().cachedSnapshots(maxAge);
    if (!snapshots) {
        return std::nullopt;
    }
    std::map<std::string, CaptureOneDocumentCameraState> states;
    for (const auto& [identifier, snapshot] : *snapshots) {
        // The keys come from another map, so no entry can be dropped as a duplicate.
        states.emplace(identifier, cameraState(snapshot));
    }
    return states;
}

}  // namespace lumora
