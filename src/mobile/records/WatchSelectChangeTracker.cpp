/*
 * Detects newly selected images by comparing how often each path is listed in successive
 * refreshes, and builds the folder readouts that carry the result. The tracker holds the previous
 * counts, the context they belong to and the latest event. An update must come before the readouts
 * are made, because they copy the tracker's context identity and event as they stand.
 */
#include "mobile/records/WatchSelectChangeTracker.h"

#include <algorithm>

#include "mobile/records/HelperSizeText.h"
#include "mobile/wire/WireBytes.h"
#include "model/StoredJson.h"

namespace lumora {

namespace {

std::map<std::string, int> watchTrackerCountedPaths(const std::vector<std::string>& paths) {
    std::map<std::string, int> counted;
    for (const auto& path : paths) {
        ++counted[path];
    }
    return counted;
}

}  // namespace

void WatchSelectChangeTracker::update(const std::vector<std::string>& paths,
                                      const std::string& context, Date now) {
    auto counted = watchTrackerCountedPaths(paths);
    if (sourceContext != context) {
        sourceContext = context;
        contextID = Uuid::random();
        // Images already selected under a new context become the baseline, so they are not
        // reported as new.
        previousPaths = std::move(counted);
        latestEvent.reset();
        return;
    }
    std::int64_t added = 0;
    for (const auto& [path, count] : counted) {
        const auto before = previousPaths.find(path);
        // Each path is held at 0 separately, so a removal cannot cancel an addition: from a:1, b:2
        // to a:3, c:1 gives 2 for a, 1 for c and nothing for b, 3 in all.
        added += std::max(0, count - (before == previousPaths.end() ? 0 : before->second));
    }
    // Replaced even when nothing was added, so a path that goes and later returns counts as new
    // again.
    previousPaths = std::move(counted);
    if (added >= 1) {
        latestEvent = WatchSelectEvent{.id = Uuid::random(), .count = added, .occurredAt = now};
    }
}

std::optional<std::string> watchFolderContext(const CaptureOneSessionDescriptor& session,
                                              const SessionFolderSummary& summary,
                                              const SelectFilter& filter) {
    std::string encoded;
    try {
        encoded = encodeStoredValue(filter);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // Left empty for other scopes, so that a changed capture folder does not start a new context
    // there.
    const auto captureFolder = filter.scope == SelectFilterScope::captureFolder
                                   ? summary.captureOneCapturePath.value_or("")
                                   : std::string();
    // Base64 has no "|", so the filter's own text cannot be mistaken for a separator.
    return session.identityKey() + "|" + summary.selectsPath.value_or("") + "|" + captureFolder +
           "|" + WireBytes{encoded}.base64();
}

WatchFolderReadout watchFolderReadout(const FolderCount& count) {
    return WatchFolderReadout{
        .imageCount = count.imageCount,
        .sizeText = helperGigabyteText(count.byteCount),
        .formatText = count.formatBreakdownInline(),
        .folderCount = count.folderCount,
    };
}

WatchFolderReadouts makeWatchFolderReadouts(const SessionFolderSummary& summary,
                                            const SelectFilter& filter,
                                            const WatchSelectChangeTracker& tracker, Date now) {
    return WatchFolderReadouts{
        .contextID = tracker.contextID,
        .sessionName = summary.sessionName,
        .filterDescription = filter.filterDescription(),
        .filterActive = !filter.ratings.empty() || !filter.colorTags.empty(),
        .capture = watchFolderReadout(summary.capture),
        .selects = watchFolderReadout(summary.selects),
        .updatedAt = now,
        .latestSelectEvent = tracker.latestEvent,
    };
}

}  // namespace lumora
