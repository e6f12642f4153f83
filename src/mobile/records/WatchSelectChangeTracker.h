#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mobile/wire/WatchFolderReadouts.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/Date.h"
#include "model/FolderCount.h"
#include "model/SelectFilter.h"
#include "model/SessionFolderSummary.h"
#include "model/Uuid.h"

namespace lumora {

// Notices images newly marked as selects between two folder refreshes of the same context
// (session, folders and select filter). Held in memory only.
struct WatchSelectChangeTracker {
    // The context of the last update; none before the first.
    std::optional<std::string> sourceContext;
    // Each select path the last update saw, with how often it was listed.
    std::map<std::string, int> previousPaths;
    Uuid contextID = Uuid::random();
    std::optional<WatchSelectEvent> latestEvent;

    // In the same context, counts the paths listed more often than last time (paths that went
    // are not subtracted) and makes an event of a count of at least 1; the event stays until
    // a newer one. Another context (or the first update) only takes the paths as its baseline,
    // under a new context identity and without an event.
    void update(const std::vector<std::string>& paths, const std::string& context, Date now);
};

// The context text of one refresh: the session's identity, the selects folder, the capture
// folder when the filter's scope is the capture folder, and the filter itself; none when the
// filter cannot be encoded.
std::optional<std::string> watchFolderContext(const CaptureOneSessionDescriptor& session,
                                              const SessionFolderSummary& summary,
                                              const SelectFilter& filter);

WatchFolderReadout watchFolderReadout(const FolderCount& count);

// The readouts of a refresh from its summary and the tracker after the update.
WatchFolderReadouts makeWatchFolderReadouts(const SessionFolderSummary& summary,
                                            const SelectFilter& filter,
                                            const WatchSelectChangeTracker& tracker, Date now);

}  // namespace lumora
