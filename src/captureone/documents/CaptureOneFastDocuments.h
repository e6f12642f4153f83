#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "captureone/camera/CaptureOneCameraRecords.h"
#include "captureone/documents/FastDocumentCache.h"

namespace lumora {

class BridgeContext;

// Every open document's camera read in one script and shared through the process's fast
// document cache.
class CaptureOneFastDocuments final {
public:
    explicit CaptureOneFastDocuments(BridgeContext& context) : context_(context) {}

    // Capture One's current document, from the process's fast document cache.
    std::optional<std::string> currentDocumentID() const;
    // The document's camera state from the fast document cache alone (no script); none when
    // the cache is older than `maxAge` or does not know the document.
    std::optional<CaptureOneDocumentCameraState> cachedDocumentCameraState(
        std::string_view documentID, double maxAge) const;
    // Every cached document's state; none when the cache is older than `maxAge`.
    std::optional<std::map<std::string, CaptureOneDocumentCameraState>> cachedDocumentCameraStates(
        double maxAge) const;
    // Every open document's camera in one script.
    std::optional<FastDocumentBatch> fastDocumentBatch(std::string_view bundleIdentifier) const;
    // The document's snapshot from the cache, or from a new batch when the cache is stale.
    std::optional<FastDocumentCameraSnapshot> fastDocumentSnapshot(
        std::string_view documentID, std::string_view bundleIdentifier) const;
    // After a camera write or selection the cached values are no longer the camera's.
    void invalidateFastDocumentSnapshotCache() const;

private:
    BridgeContext& context_;
};

}  // namespace lumora
