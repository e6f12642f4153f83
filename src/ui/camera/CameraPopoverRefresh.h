#pragma once

#include <QPointer>
#include <functional>

namespace lumora {
class DockViewModel;
namespace platform {
class RunLoop;
}
}  // namespace lumora

namespace lumora::ui {

// Seconds after a camera popover opened before it asks for the detected cameras.
inline constexpr double cameraPopoverRefreshDelay = 0.09;

// Asks for a fresh list of detected cameras once a camera popover has opened: never inside the
// click itself, but after one turn of the run loop and `cameraPopoverRefreshDelay`, and only
// when `isStillOpen` says the popover is open then. Nothing happens once `owner` is gone.
void refreshDetectedCamerasAfterOpening(platform::RunLoop& runLoop, DockViewModel& viewModel,
                                        QPointer<QObject> owner, std::function<bool()> isStillOpen);

}  // namespace lumora::ui
