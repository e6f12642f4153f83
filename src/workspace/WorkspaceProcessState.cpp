/*
 * Keeps weak claims on the two Capture One operations, each dropped only for the view model that
 * holds it, and makes the run's identifier once, on first demand.
 */
#include "workspace/WorkspaceProcessState.h"

#include "model/Uuid.h"

namespace lumora {

DockViewModel* WorkspaceProcessState::live(const std::weak_ptr<DockViewModel*>& owner) {
    auto locked = owner.lock();
    return locked ? *locked : nullptr;
}

void WorkspaceProcessState::releaseSetRecallOwner(const DockViewModel* owner) {
    // A claim that another view model has since taken compares unequal and stays.
    if (live(setRecallOwner_) == owner) {
        setRecallOwner_.reset();
    }
}

void WorkspaceProcessState::releaseAdjustmentApplyOwner(const DockViewModel* owner) {
    if (live(adjustmentApplyOwner_) == owner) {
        adjustmentApplyOwner_.reset();
    }
}

const std::string& WorkspaceProcessState::launchIdentifier() const {
    std::call_once(launchIdentifierOnce_, [this] { launchIdentifier_ = Uuid::random().string(); });
    return launchIdentifier_;
}

}  // namespace lumora
