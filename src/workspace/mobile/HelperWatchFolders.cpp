/*
 * Holds the latest session folder summary for the Watch and hands it out only while it still fits.
 * A refresh runs the select paths through the change tracker, then stores the readouts built from
 * it beside the session identity and filter they belong to. A reader must bring the same pair, or
 * gets none.
 */
#include "workspace/mobile/HelperWatchFolders.h"

#include <chrono>

#include "platform/Clock.h"

namespace lumora {

void HelperWatchFolders::updateWatchFolderReadouts(const std::vector<std::string>& selectPaths,
                                                   const CaptureOneSessionDescriptor& session,
                                                   const SelectFilter& filter,
                                                   const SessionFolderSummary& summary) {
    const auto context = watchFolderContext(session, summary, filter);
    // Without a context the earlier readouts, tracker and key all stay as they were.
    if (!context) {
        return;
    }
    const Date now = clock_.now();
    // The limit is strict: readouts 91 seconds old drop the tracker, those exactly 90 seconds old
    // keep it.
    if (state_.watchFolderReadouts && now - state_.watchFolderReadouts->updatedAt >
                                          std::chrono::duration_cast<Date::duration>(
                                              std::chrono::duration<double>(trackerPause))) {
        state_.watchSelectTracker = WatchSelectChangeTracker{};
    }
    state_.watchSelectTracker.update(selectPaths, *context, now);
    state_.watchFolderSessionIdentity = session.identityKey();
    state_.watchFolderFilter = filter;
    state_.watchFolderReadouts =
        makeWatchFolderReadouts(summary, filter, state_.watchSelectTracker, now);
}

void HelperWatchFolders::clear() {
    state_ = HelperWatchFoldersState{};
}

std::optional<WatchFolderReadouts> HelperWatchFolders::readouts(
    const std::optional<CaptureOneSessionDescriptor>& session,
    const SelectFilter& currentFilter) const {
    if (!session || state_.watchFolderSessionIdentity != session->identityKey() ||
        state_.watchFolderFilter != currentFilter) {
        return std::nullopt;
    }
    return state_.watchFolderReadouts;
}

}  // namespace lumora
