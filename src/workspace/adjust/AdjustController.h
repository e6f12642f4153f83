#pragma once

#include <functional>

#include "model/CaptureOneAdjustState.h"

namespace lumora {

class OrvoStorage;
class WorkspaceContext;

struct AdjustState {
    // The selected Set's adjustments as the Adjust panel leaves them.
    CaptureOneAdjustState captureOneAdjustState = CaptureOneAdjustState::empty();
};

// The selected Set's Capture One adjustments, stored per Set.
class AdjustController {
public:
    AdjustController(const WorkspaceContext& context, OrvoStorage& storage,
                     std::function<int()> selectedSetSlot);

    const AdjustState& state() const { return state_; }

    // Reads the selected Set's stored adjustments.
    void reloadCaptureOneAdjustState();
    // Writes the shown adjustments to the selected Set's file.
    void saveCaptureOneAdjustState();
    // Every Set's stored adjustments dropped; the first Set starts again from none.
    void clearStoredStates();

private:
    const WorkspaceContext& context_;
    OrvoStorage& storage_;
    std::function<int()> selectedSetSlot_;
    AdjustState state_;
};

}  // namespace lumora
