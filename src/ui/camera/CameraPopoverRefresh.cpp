/*
 * Delays the camera query by two hops on the run loop, each of which first checks that the owner
 * still exists.
 */
#include "ui/camera/CameraPopoverRefresh.h"

#include "platform/RunLoop.h"
#include "workspace/DockViewModel.h"

namespace lumora::ui {

void refreshDetectedCamerasAfterOpening(platform::RunLoop& runLoop, DockViewModel& viewModel,
                                        QPointer<QObject> owner,
                                        std::function<bool()> isStillOpen) {
    auto* model = &viewModel;
    runLoop.post([&runLoop, model, owner, isStillOpen = std::move(isStillOpen)] {
        if (!owner) {
            return;
        }
        runLoop.schedule(cameraPopoverRefreshDelay, 0, false, [model, owner, isStillOpen] {
            // The owner is tested first, so isStillOpen() is not called once the owner has gone
            // during the delay.
            if (owner && isStillOpen()) {
                model->camera().refreshDetectedCameras();
            }
        });
    });
}

}  // namespace lumora::ui
