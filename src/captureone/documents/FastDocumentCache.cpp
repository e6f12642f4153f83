/*
 * Parses the reply of the batch script into snapshots by document and keeps the last batch for all
 * readers. A read trims the identifier, takes the lock and refreshes if needed, so one script run
 * can serve several readers. The snapshots, the current document and the time of the batch change
 * together under that lock. A failed batch leaves all three alone, which lets the old values
 * answer for a short grace period.
 */
#include "captureone/documents/FastDocumentCache.h"

#include "camera/values/CameraDisplayNames.h"
#include "camera/values/CameraIdentity.h"
#include "captureone/camera/CameraSettingsReplies.h"
#include "captureone/runner/detail/CameraReplyText.h"
#include "model/TrimmedText.h"
#include "text/Text.h"

namespace lumora {

namespace {

constexpr std::string_view noDocuments = "__LUM_FAST_NO_DOCUMENTS__";
constexpr std::string_view batchMarker = "<<LUM_FAST_DOCUMENT_BATCH>>";
constexpr std::string_view rowMarker = "<<LUM_FAST_DOCUMENT_ROW>>";
constexpr std::string_view fieldMarker = "<<LUM_FAST_DOCUMENT_FIELD>>";
constexpr std::string_view cameraItemMarker = "<<LUM_FAST_CAMERA_ITEM>>";
// Fields 0 to 7 are the document, camera identifier, camera name, three settings, the list flag
// and the camera list.
constexpr std::size_t rowFieldCount = 8;

std::optional<FastDocumentCameraSnapshot> parseRow(std::string_view row) {
    const auto fields = detail::splitAtSeparator(row, fieldMarker);
    if (fields.size() < rowFieldCount) {
        return std::nullopt;
    }
    FastDocumentCameraSnapshot snapshot;
    snapshot.documentID = text::trimmedWhiteSpace(fields[0]);
    if (snapshot.documentID.empty()) {
        return std::nullopt;
    }
    // The list has to be parsed before the camera, whose display name is looked up in it.
    snapshot.availableIdentifiers = detail::nonEmptyTrimmedParts(fields[7], cameraItemMarker);
    const auto cameraID = trimmedNonEmpty(fields[1]);
    const auto cameraName = trimmedNonEmpty(fields[2]);
    // The identifier wins over the name. With a blank identifier and the name "Camera A", the key
    // is "Camera A"; with both blank the snapshot has no camera.
    if (const auto key = cameraID ? cameraID : cameraName) {
        std::string displayName;
        if (auto listed = disambiguatedCameraName(*key, snapshot.availableIdentifiers)) {
            displayName = *listed;
        } else if (cameraName) {
            displayName = *cameraName;
        } else {
            displayName = cameraBaseName(*key);
        }
        snapshot.camera = CameraDescriptor{
            .identifier = *key,
            .hiddenID = *key,
            .modelName = cameraBaseName(*key),
            .displayName = displayName,
            .batteryText = "",
            .captureOneIdentifier = *key,
            .isSelected = true,
        };
    }
    // The three settings are joined again with "||" so that the ordinary settings parser can read
    // them.
    snapshot.settings = CameraSettingsReplies::parseCameraSettingsReply(
        detail::joinedReply({fields[3], fields[4], fields[5]}, "||"));
    // Anything but "1" means that the list was not read, and then an empty list says nothing about
    // the connected cameras.
    snapshot.cameraListAvailable = text::trimmedWhiteSpace(fields[6]) == "1";
    return snapshot;
}

}  // namespace

bool FastDocumentCameraSnapshot::isUsable() const {
    if (!camera) {
        return false;
    }
    if (cameraListAvailable) {
        // Both sides are normalized before they are compared, so differences that the
        // normalization removes do not make a listed camera look absent.
        const std::string key =
            normalizedCameraNameKey(camera->captureOneIdentifier.value_or(camera->identifier));
        for (const auto& identifier : availableIdentifiers) {
            if (normalizedCameraNameKey(identifier) == key) {
                return true;
            }
        }
        return false;
    }
    // Without a list the camera cannot be confirmed, so exposure values have to stand as the
    // evidence.
    return settings && settings->hasExposureValues();
}

std::optional<FastDocumentBatch> parseFastDocumentBatch(std::string_view reply) {
    const std::string trimmed = text::trimmedWhiteSpace(reply);
    // An empty reply is a failure, while the no-documents reply is a valid empty batch that
    // replaces whatever was cached.
    if (trimmed.empty()) {
        return std::nullopt;
    }
    if (trimmed == noDocuments) {
        return FastDocumentBatch{};
    }
    // The current document stands before the first batch marker, the rows after it.
    const std::string_view replyText = trimmed;
    const auto marker = replyText.find(batchMarker);
    if (marker == std::string_view::npos) {
        return std::nullopt;
    }
    FastDocumentBatch batch;
    // A blank text before the marker means no current document; the rows are still read.
    batch.currentDocumentID = trimmedNonEmpty(replyText.substr(0, marker));
    for (const auto& row :
         detail::splitAtSeparator(replyText.substr(marker + batchMarker.size()), rowMarker)) {
        // A row that cannot be read is skipped and does not cost the batch its other documents.
        if (auto snapshot = parseRow(row)) {
            // A later row of the same document replaces an earlier one.
            batch.snapshots.insert_or_assign(snapshot->documentID, std::move(*snapshot));
        }
    }
    return batch;
}

FastDocumentCache::FastDocumentCache(platform::Clock& clock) : clock_(clock) {}

bool FastDocumentCache::isYoungerThan(double age) const {
    // Without a recorded time nothing counts as young. The bound is exclusive: a batch exactly
    // 0.18 old is already stale.
    return cachedAt_ && clock_.uptime() - *cachedAt_ < age;
}

bool FastDocumentCache::refresh(const BatchReader& readBatch) {
    if (isYoungerThan(freshness)) {
        return true;
    }
    // The age is taken before the script runs, so its duration does not use up the grace. A batch
    // aged 1.0 still answers if the script then fails after 0.65, although it is 1.65 old by then.
    const bool withinGrace = isYoungerThan(failedBatchGrace);
    auto batch = readBatch();
    // The recorded time stays as it was, so the next read tries a new batch again.
    if (!batch) {
        return withinGrace;
    }
    snapshots_ = std::move(batch->snapshots);
    currentDocumentID_ = std::move(batch->currentDocumentID);
    // The time is taken after the script has finished, so a slow batch still starts with its full
    // freshness.
    cachedAt_ = clock_.uptime();
    return true;
}

std::optional<FastDocumentCameraSnapshot> FastDocumentCache::snapshot(
    std::string_view documentID, const BatchReader& readBatch) {
    const std::string identifier = text::trimmedWhiteSpace(documentID);
    if (identifier.empty()) {
        return std::nullopt;
    }
    // From here to the return the lock is held, including any script run; a waiting reader then
    // finds the new batch fresh.
    std::lock_guard lock(lock_);
    if (!refresh(readBatch)) {
        return std::nullopt;
    }
    const auto found = snapshots_.find(identifier);
    if (found == snapshots_.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::optional<std::string> FastDocumentCache::currentDocumentID(const BatchReader& readBatch) {
    std::lock_guard lock(lock_);
    if (!refresh(readBatch)) {
        return std::nullopt;
    }
    return currentDocumentID_;
}

std::optional<std::map<std::string, FastDocumentCameraSnapshot>> FastDocumentCache::cachedSnapshots(
    double maxAge) {
    std::lock_guard lock(lock_);
    // An age equal to `maxAge` is still accepted here, unlike in the freshness test. The grace
    // period plays no part.
    if (!cachedAt_ || clock_.uptime() - *cachedAt_ > maxAge) {
        return std::nullopt;
    }
    // The caller gets a copy made under the lock, which later refreshes cannot change.
    return snapshots_;
}

void FastDocumentCache::invalidate() {
    std::lock_guard lock(lock_);
    snapshots_.clear();
    currentDocumentID_.reset();
    // Dropping the time also ends the grace, so if the next batch fails, the reader gets none
    // instead of values from before the change.
    cachedAt_.reset();
}

void FastDocumentCache::backdate(double seconds) {
    std::lock_guard lock(lock_);
    // Without a batch there is no time to move. With one read at 50.0, a shift of 2 leaves 48.0,
    // so it is stale and past its grace at once.
    if (cachedAt_) {
        *cachedAt_ -= seconds;
    }
}

}  // namespace lumora
