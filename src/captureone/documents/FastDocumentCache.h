#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CameraDescriptor.h"
#include "model/CameraSettings.h"
#include "platform/Clock.h"

namespace lumora {

// The camera state of one open document as one batch script read it for every document.
struct FastDocumentCameraSnapshot {
    std::string documentID;
    // Absent when the document has no camera, or Capture One named it neither way.
    std::optional<CameraDescriptor> camera;
    // ISO, shutter speed and aperture with lens "-"; absent when none was usable.
    std::optional<CameraSettings> settings;
    // Capture One's identifiers of the cameras connected to the document, in its order.
    std::vector<std::string> availableIdentifiers;
    // Capture One answered the camera list query (the list may still be empty).
    bool cameraListAvailable = false;

    // Whether the snapshot may answer a camera read: its camera is in the list it came with,
    // or, without a list, it carries exposure values.
    bool isUsable() const;

    bool operator==(const FastDocumentCameraSnapshot&) const = default;
};

// What one batch script read: Capture One's current document and every open document's camera.
struct FastDocumentBatch {
    std::optional<std::string> currentDocumentID;
    std::map<std::string, FastDocumentCameraSnapshot> snapshots;

    bool operator==(const FastDocumentBatch&) const = default;
};

// The batch reply: "__LUM_FAST_NO_DOCUMENTS__", or the current document id, the batch marker
// and one row per document. None for a reply that cannot be read.
std::optional<FastDocumentBatch> parseFastDocumentBatch(std::string_view reply);

// The last batch, shared by every CaptureOneService of the process: one batch answers every
// document for a fraction of a second, so that the live refresh of both strips runs few
// scripts. The lock is held across a batch, so a second read waits for it and answers from its
// result; it is taken before the script runner's launch lock, never while that is held.
class FastDocumentCache {
public:
    static constexpr double freshness = 0.18;
    // After a failed batch, the previous one still answers while it is this young.
    static constexpr double failedBatchGrace = 1.25;

    using BatchReader = std::function<std::optional<FastDocumentBatch>()>;

    explicit FastDocumentCache(platform::Clock& clock);
    FastDocumentCache(const FastDocumentCache&) = delete;
    FastDocumentCache& operator=(const FastDocumentCache&) = delete;

    // The document's snapshot from a fresh cache, else from a new batch (read under the lock).
    std::optional<FastDocumentCameraSnapshot> snapshot(std::string_view documentID,
                                                       const BatchReader& readBatch);
    // Capture One's current document by the same rules.
    std::optional<std::string> currentDocumentID(const BatchReader& readBatch);
    // The cached snapshots while the cache is no older than `maxAge`; no script runs.
    std::optional<std::map<std::string, FastDocumentCameraSnapshot>> cachedSnapshots(double maxAge);
    // Forgets the batch, so that the next read runs a new one (after a camera write or
    // selection, whose effect the cached values do not show).
    void invalidate();
    // Makes the batch `seconds` older, as if it had been read that much earlier; the simulator
    // uses it to let a cache expire without moving the clock that everything else reads.
    void backdate(double seconds);

private:
    // The batch is younger than the age; the lock is held.
    bool isYoungerThan(double age) const;
    // Refreshes a stale cache; answers whether the cache answers afterwards.
    bool refresh(const BatchReader& readBatch);

    platform::Clock& clock_;
    std::mutex lock_;
    std::map<std::string, FastDocumentCameraSnapshot> snapshots_;
    std::optional<std::string> currentDocumentID_;
    // Uptime of the batch; none stands for the distant past.
    std::optional<double> cachedAt_;
};

}  // namespace lumora
