#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

// The view-model side of the reference libraries and the contact sheet. What is here so far
// serves the workspace core: the album watch timer and the hooks the Set changes call.

namespace lumora {

void DockViewModel::restartMoodboardAlbumWatchTimer() {
    moodboardAlbumWatchTimer_.cancel();
    moodboardAlbumWatchTimer_ = {};
    const int workspace = sets_.selectedSetWorkspace();
    if (role_ != DockViewModelRole::primary || !polling_.isPollingLifecycleActive() ||
        !sessions_.state().sessionAssignments.contains(workspace)) {
        return;
    }
    // The album sync itself belongs to the contact sheet feature.
    moodboardAlbumWatchTimer_ = context_.every(moodboardAlbumWatchInterval, 0, [] {});
}

}  // namespace lumora
