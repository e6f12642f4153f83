#pragma once

#include <functional>
#include <optional>
#include <string>

#include "workspace/WorkspaceServices.h"

namespace lumora {

class CaptureOneService;
class OrvoStorage;
struct ReferenceThumbnailServices;
class ScripterStore;
class WorkspaceProcessState;

namespace mobile {
class HelperFolderApprovalCoordinator;
}

namespace platform {
class Bookmarks;
class Clock;
class CredentialStore;
class ContactsStore;
class Executor;
class FileChooser;
class ImageProbe;
class NotificationCenter;
class Prompter;
class RunLoop;
class SharingService;
class UsbLinkSpeedSource;
class Workspace;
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
    // Open-file and choose-folder panels the views and controllers ask for a path with.
    platform::FileChooser& fileChooser;
    // Opening and revealing the library files; AirDrop's stand-in; image pixel sizes.
    platform::Workspace& workspace;
    platform::SharingService& sharingService;
    platform::ImageProbe& imageProbe;
    // Where call-sheet contacts are added.
    platform::ContactsStore& contactsStore;
    // How the mobile devices' approved folders are remembered.
    platform::Bookmarks& bookmarks;
    // The process's one folder approval of the mobile devices, shared by both strips.
    mobile::HelperFolderApprovalCoordinator& helperFolderApproval;
    WorkspaceProcessState& processState;
    // None: the primary strip runs without the mobile helper service.
    HelperServiceFactory makeHelperService;
    // Where the mobile devices' tokens are kept (deleted when a device is forgotten).
    platform::CredentialStore* helperCredentials = nullptr;
    // The computer's name in the mobile helper's replies; none: "this computer".
    std::function<std::optional<std::string>()> computerName;
    // Where the capture modes' bracket runs block; none: a thread of the strip's own.
    platform::Executor* captureModeRunner = nullptr;
    // The process's one Scripter store, shared by both strips and the mobile helper; made the
    // first time a strip asks for it.
    std::function<ScripterStore&()> scripterStore;
    // The process's file thumbnails, shared by the strips' views and the mobile helper's
    // previews; none: the strip keeps a cache of its own over `imageProbe`, rendered on
    // `executor`.
    const ReferenceThumbnailServices* referenceThumbnails = nullptr;
};

}  // namespace lumora
