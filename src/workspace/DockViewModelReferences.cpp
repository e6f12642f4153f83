#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

// The view-model side of the reference libraries and the contact sheet. What is here so far
// serves the workspace core: the album watch timer and the hooks the Set changes call.

namespace lumora {

void DockViewModel::restartMoodboardAlbumWatchTimer() {
    moodboardAlbumWatchTimer_.cancel();
    moodboardAlbumWatchTimer_ = {};
    const int workspace = selectedSetWorkspace();
    if (role_ != DockViewModelRole::primary || !polling_.isPollingLifecycleActive() ||
        !state_.sessionAssignments.contains(workspace)) {
        return;
    }
    auto weak = weakSelf();
    moodboardAlbumWatchTimer_ = runLoop_.schedule(moodboardAlbumWatchInterval, 0, true, [weak] {
        if (auto self = weak.lock()) {
            // The album sync itself belongs to the contact sheet feature.
            (*self)->polling_.spawnTimerTick([] {});
        }
    });
}

}  // namespace lumora
