#pragma once

#include "workspace/WorkspaceServices.h"

namespace lumora {

class CaptureOneService;
class OrvoStorage;
class WorkspaceProcessState;

namespace platform {
class Clock;
class Executor;
class NotificationCenter;
class Prompter;
class RunLoop;
class UsbLinkSpeedSource;
}  // namespace platform

// What a strip's view model is built on. The store, the process-wide state and the platform
// services are shared by both strips; the bridge and the camera detection belong to one
// window.
struct DockViewModelServices {
    OrvoStorage& storage;
    CaptureOneService& captureOneService;
    CameraDiscovery& cameraDiscoveryService;
    // The USB registry the strip reads a wired camera's link speed from.
    platform::UsbLinkSpeedSource& usbLinkSpeedSource;
    platform::RunLoop& runLoop;
    platform::Clock& clock;
    // Where bridge calls run; their results come back through the run loop.
    platform::Executor& executor;
    platform::NotificationCenter& notificationCenter;
    platform::Prompter& prompter;
    WorkspaceProcessState& processState;
    // None: the primary strip runs without the mobile helper service.
    HelperServiceFactory makeHelperService;
};

}  // namespace lumora
