/*
 * Records which activities a strip has under way and answers the busy questions from that set. Set
 * recall and adjustment apply are also entered in the shared process state, where
 * isCaptureOneClaimed sees them from any strip.
 */
#include "workspace/WorkspaceBusyOwners.h"

namespace lumora {

WorkspaceBusyOwners::WorkspaceBusyOwners(WorkspaceProcessState& processState,
                                         const WorkspaceProcessState::Lifeline& strip,
                                         const platform::Clock& clock)
    : processState_(processState), strip_(strip), owner_(*strip), clock_(clock) {}

void WorkspaceBusyOwners::begin(Activity activity) {
    // A set, not a count: a second begin of the same activity changes nothing here, and one end
    // clears it.
    active_.insert(activity);
    if (activity == Activity::setRecall) {
        processState_.setActiveSetRecallOwner(strip_.lock());
    } else if (activity == Activity::adjustmentApply) {
        processState_.setActiveAdjustmentApplyOwner(strip_.lock());
    }
}

void WorkspaceBusyOwners::end(Activity activity) {
    // Read before the erase to catch the moment capturing stops. With workflow and plateProtocol
    // both active, ending one records no time; ending the second does.
    const bool wasCapturing = isCaptureModeCapturing();
    active_.erase(activity);
    if (wasCapturing && !isCaptureModeCapturing()) {
        captureModeCapturingEndedAt_ = clock_.now();
    }
    if (activity == Activity::setRecall) {
        // owner_ is the plain pointer read at construction, so the claim can be named even when
        // strip_ no longer locks.
        processState_.releaseSetRecallOwner(owner_);
    } else if (activity == Activity::adjustmentApply) {
        processState_.releaseAdjustmentApplyOwner(owner_);
    }
}

bool WorkspaceBusyOwners::isCaptureModeBusy() const {
    return isBusy(Activity::workflow) || isBusy(Activity::plateProtocol) ||
           isBusy(Activity::captureModeCommand);
}

bool WorkspaceBusyOwners::isCaptureModeCapturing() const {
    return isBusy(Activity::workflow) || isBusy(Activity::plateProtocol);
}

bool WorkspaceBusyOwners::isApplyingToCamera() const {
    return isBusy(Activity::setRecall) || isBusy(Activity::lockApply) ||
           isBusy(Activity::settingsApply);
}

bool WorkspaceBusyOwners::isCaptureOneClaimed() const {
    return isApplyingToCamera() || isBusy(Activity::lockCaptureVerification) ||
           processState_.activeAdjustmentApplyOwner() != nullptr ||
           processState_.activeSetRecallOwner() != nullptr;
}

}  // namespace lumora
