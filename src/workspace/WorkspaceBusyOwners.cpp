#include "workspace/WorkspaceBusyOwners.h"

#include <algorithm>

namespace lumora {

namespace {

bool ownsCameraForCaptureMode(WorkspaceBusyOwners::Activity activity) {
    using Activity = WorkspaceBusyOwners::Activity;
    return activity == Activity::workflow || activity == Activity::plateProtocol ||
           activity == Activity::captureModeCommand;
}

}  // namespace

WorkspaceBusyOwners::WorkspaceBusyOwners(WorkspaceProcessState& processState,
                                         const WorkspaceProcessState::Lifeline& strip)
    : processState_(processState), strip_(strip), owner_(*strip) {}

void WorkspaceBusyOwners::begin(Activity activity) {
    active_.insert(activity);
    if (ownsCameraForCaptureMode(activity)) {
        ++captureModeClaims_;
    }
    if (activity == Activity::setRecall) {
        processState_.setActiveSetRecallOwner(strip_.lock());
    } else if (activity == Activity::adjustmentApply) {
        processState_.setActiveAdjustmentApplyOwner(strip_.lock());
    }
}

void WorkspaceBusyOwners::end(Activity activity) {
    active_.erase(activity);
    if (activity == Activity::setRecall) {
        processState_.releaseSetRecallOwner(owner_);
    } else if (activity == Activity::adjustmentApply) {
        processState_.releaseAdjustmentApplyOwner(owner_);
    }
}

bool WorkspaceBusyOwners::isCaptureModeBusy() const {
    return std::ranges::any_of(active_, ownsCameraForCaptureMode);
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
