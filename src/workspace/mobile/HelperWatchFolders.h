#pragma once

#include <optional>
#include <string>
#include <vector>

#include "mobile/records/WatchSelectChangeTracker.h"
#include "mobile/wire/WatchFolderReadouts.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/SelectFilter.h"
#include "model/SessionFolderSummary.h"

namespace lumora {

namespace platform {
class Clock;
}

struct HelperWatchFoldersState {
    // The readouts of the last refresh that saw select paths; none at start.
    std::optional<WatchFolderReadouts> watchFolderReadouts;
    WatchSelectChangeTracker watchSelectTracker;
    // The session and select filter the readouts were built for.
    std::optional<std::string> watchFolderSessionIdentity;
    std::optional<SelectFilter> watchFolderFilter;
};

// The Watch's summary of the strip's session folders, rebuilt after every folder refresh that
// saw select paths, with the last time images were newly selected. Main thread only.
class HelperWatchFolders {
public:
    // Readouts older than this start a new baseline: selects made during a long pause are no
    // event.
    static constexpr double trackerPause = 90;

    explicit HelperWatchFolders(platform::Clock& clock) : clock_(clock) {}

    const HelperWatchFoldersState& state() const { return state_; }

    // After a refresh of `session` made with `filter`, whose summary the strip now shows.
    void updateWatchFolderReadouts(const std::vector<std::string>& selectPaths,
                                   const CaptureOneSessionDescriptor& session,
                                   const SelectFilter& filter, const SessionFolderSummary& summary);
    // The strip's session changed: no readouts until the next refresh.
    void clear();
    // The readouts while they still describe the session under its current select filter.
    std::optional<WatchFolderReadouts> readouts(
        const std::optional<CaptureOneSessionDescriptor>& session,
        const SelectFilter& currentFilter) const;

private:
    platform::Clock& clock_;
    HelperWatchFoldersState state_;
};

}  // namespace lumora
