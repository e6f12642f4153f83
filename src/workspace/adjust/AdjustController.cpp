#include "workspace/adjust/AdjustController.h"

#include <algorithm>
#include <utility>

#include "storage/OrvoStorage.h"
#include "workspace/WorkspaceContext.h"

namespace lumora {

AdjustController::AdjustController(const WorkspaceContext& context, OrvoStorage& storage,
                                   std::function<int()> selectedSetSlot)
    : context_(context), storage_(storage), selectedSetSlot_(std::move(selectedSetSlot)) {}

void AdjustController::reloadCaptureOneAdjustState() {
    context_.publish(state_, &AdjustState::captureOneAdjustState,
                     storage_.loadCaptureOneAdjustState(selectedSetSlot_()));
}

void AdjustController::saveCaptureOneAdjustState() {
    storage_.writeCaptureOneAdjustState(
        state_.captureOneAdjustState,
        storage_.captureOneAdjustSetURL(std::max(selectedSetSlot_(), 1)));
}

void AdjustController::clearStoredStates() {
    context_.publish(state_, &AdjustState::captureOneAdjustState, CaptureOneAdjustState::empty());
    storage_.clearCaptureOneAdjustStates();
    storage_.writeCaptureOneAdjustState(state_.captureOneAdjustState,
                                        storage_.captureOneAdjustSetURL(1));
}

}  // namespace lumora
