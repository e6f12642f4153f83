#include <algorithm>

#include "storage/OrvoStorage.h"
#include "workspace/DockViewModel.h"
#include "workspace/detail/DockViewModelInternals.h"

// The view-model side of the session folders: the refresh request and its timer, and the
// folder configuration that follows the assigned session.

namespace lumora {

void DockViewModel::refreshSessionFolders(bool allowRemovableVolumeAccess) {
    if (!sessions_.currentSessionAssignment()) {
        return;
    }
    ++folderRefreshRequestGeneration_;
    // The scan itself belongs to the session folder feature; until it runs, a request only
    // stays pending.
    pendingFolderRefreshRequested_ = true;
    pendingFolderRefreshAllowsRemovableVolumeAccess_ =
        pendingFolderRefreshAllowsRemovableVolumeAccess_ || allowRemovableVolumeAccess;
}

void DockViewModel::restartFolderRefreshTimer() {
    folderRefreshTimer_.cancel();
    folderRefreshTimer_ = {};
    const auto cadence = settings_.state().orvoSettings.folderRefreshCadence;
    if (role_ != DockViewModelRole::primary || !sessions_.currentSessionAssignment() ||
        cadence == FolderRefreshCadence::manual) {
        return;
    }
    const double interval = cadence == FolderRefreshCadence::sixtySeconds ? 60 : 20;
    folderRefreshTimer_ = context_.every(interval, std::min(0.25 * interval, 5.0),
                                         [this] { refreshSessionFolders(false); });
}

bool DockViewModel::updateFolderConfigForAssignedSession() {
    auto config = state_.folderConfig;
    if (!config.clearSelectFilter()) {
        return false;
    }
    publish(&DockViewModelState::folderConfig, config);
    storage_.writeFolderConfig(state_.folderConfig);
    return true;
}

}  // namespace lumora
