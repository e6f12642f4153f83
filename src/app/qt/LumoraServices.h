#pragma once

#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/Updater.h"
#include "captureone/runner/AutomationPermission.h"
#include "captureone/runner/ScriptRunnerState.h"
#include "loginitem/LoginItemManager.h"
#include "mobile/grants/HelperFolderApprovalCoordinator.h"
#include "platform/Bookmarks.h"
#include "platform/CaptureOnePaths.h"
#include "platform/Clock.h"
#include "platform/Defaults.h"
#include "platform/Executor.h"
#include "platform/NotificationCenter.h"
#include "platform/SerialQueueFactory.h"
#include "platform/SharingService.h"
#include "platform/XdgPaths.h"
#include "platform/linux/AvahiServiceAdvertiser.h"
#include "platform/linux/BoundedProcessRunner.h"
#include "platform/linux/FilesystemFileSearch.h"
#include "platform/linux/LinuxNetworkInterfaces.h"
#include "platform/linux/LinuxWorkspace.h"
#include "platform/linux/OpenSslTlsPskListener.h"
#include "platform/linux/SecretServiceCredentialStore.h"
#include "platform/linux/UsbSysfsLinkSpeedSource.h"
#include "platform/linux/VCardContactsStore.h"
#include "platform/linux/X11ForeignWindows.h"
#include "platform/linux/XdgAutostartLoginItem.h"
#include "platform/qt/QtFileChooser.h"
#include "platform/qt/QtImageProbe.h"
#include "platform/qt/QtPrompter.h"
#include "platform/qt/QtRunLoop.h"
#include "platform/qt/QtScreens.h"
#include "references/ReferenceThumbnailServices.h"
#include "scripter/ScripterStore.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/accessibility/SimulatedAccessibilityTree.h"
#include "sim/export/SimulatedRenderingClock.h"
#include "sim/scripter/SimulatedInProcessScriptRunner.h"
#include "storage/OrvoStorage.h"
#include "ui/mobile/HelperFolderApprovalDialog.h"
#include "window/WindowReservation.h"
#include "workspace/WorkspaceProcessState.h"

namespace lumora {

class CaptureOneService;

// Everything one run of the application shares: built once at start on the main thread, in
// dependency order, and torn down in reverse. Capture One is the simulated one: Lumora's
// capture-done hook is installed for it, and the script it registers reports each capture in
// the storage root, as on a studio's Mac.
class LumoraServices {
public:
    // Every service keeps time by the clock given (none: the system's). The store asks
    // `confirmRootHeld` before each change it makes (see OrvoStorage::Options).
    static std::expected<std::unique_ptr<LumoraServices>, std::string> create(
        platform::Clock* clock = nullptr,
        std::function<std::expected<void, std::string>()> confirmRootHeld = {});
    ~LumoraServices();

    // A bridge of its own for one strip, or for the one-off consent request.
    std::unique_ptr<CaptureOneService> makeCaptureOneService();
    // The Scripter's one store, shared by both strips and the mobile helper; made on first use,
    // which installs the support and default scripts.
    ScripterStore& scripterStore();

    platform::XdgPaths paths;
    platform::SystemClock systemClock;
    // Lets the simulated Capture One render its exports while the application waits for them.
    sim::SimulatedRenderingClock renderingClock;
    platform::Clock& clock;
    platform::QtRunLoop runLoop;
    platform::NotificationCenter notifications;
    platform::SecretServiceCredentialStore credentials{"app.lumora"};
    std::unique_ptr<OrvoStorage> storage;
    std::unique_ptr<platform::FileDefaults> defaults;
    platform::QtPrompter prompter;
    platform::QtFileChooser fileChooser;
    platform::BoundedProcessRunner processRunner;
    platform::LinuxWorkspace desktop{processRunner};
    platform::FileManagerSharingService sharing{desktop, processRunner};
    platform::QtImageProbe imageProbe;
    // The stored files' thumbnails, shared by both strips' tiles and the mobile helper's
    // previews; the executor goes first, so no rendering outlives the cache.
    ReferenceFileThumbnailCache referenceThumbnailCache{imageProbe};
    platform::ThreadPoolExecutor referenceThumbnailExecutor{2};
    ReferenceThumbnailServices referenceThumbnails{referenceThumbnailCache,
                                                   referenceThumbnailExecutor};
    // Declared before the executor, so that no link speed probe outlives it.
    platform::UsbSysfsLinkSpeedSource usbLinkSpeed;
    std::unique_ptr<sim::SimulatedCaptureOne> captureOne;
    // Capture One's menus, dialogs and tools, and the clicks and keys posted to them.
    std::unique_ptr<sim::SimulatedAccessibilityTree> captureOneInterface;
    std::unique_ptr<sim::SimulatedInputEvents> inputEvents;
    platform::FilesystemFileSearch fileSearch{clock};
    std::unique_ptr<ScriptRunnerState> scriptRunner;
    AlwaysAllowedAutomationPermission automationPermission;
    WorkspaceProcessState processState;
    // Bridge calls run here; it stops before anything they use goes away.
    platform::ThreadPoolExecutor executor;
    platform::QtScreens screens;
    AlwaysTrustedWindowAccess windowAccess;
    // Other applications' windows, which the primary strip's reservation moves; under a
    // native Wayland session nothing reaches them.
    platform::X11ForeignWindows foreignWindows{runLoop};
    platform::UnavailableForeignWindows noForeignWindows;
    platform::ThreadedSerialQueueFactory serialQueues;
    // Made once the defaults are read: the automatic check setting lives there.
    std::unique_ptr<PackageManagerUpdater> updater;
    platform::CaptureOnePaths captureOnePaths;
    std::unique_ptr<platform::VCardContactsStore> contacts;
    // The mobile helper's network: one TLS I/O thread and one DNS-SD client for the whole run.
    platform::OpenSslTlsPskListener tlsListener;
    platform::AvahiServiceAdvertiser serviceAdvertiser;
    platform::LinuxNetworkInterfaces networkInterfaces;
    // The application's own entry among the programs started at login.
    std::unique_ptr<platform::XdgAutostartLoginItem> loginItem;
    std::unique_ptr<LoginItemManager> loginItems;
    // The devices' approved folders, shared by both strips' grant stores.
    platform::FileIdentityBookmarks bookmarks;
    // The devices' folder approval, one for both strips; its chooser is the approval dialog.
    mobile::HelperFolderApprovalCoordinator helperFolderApproval{
        runLoop, clock, [this](const std::string& deviceName) {
            return ui::helperFolderApprovalDialogPresentation(deviceName, fileChooser);
        }};
    // Scripter scripts run in process; here only Lumora's own, answered by the simulated
    // Capture One.
    std::unique_ptr<sim::SimulatedInProcessScriptRunner> scripterScripts;

private:
    explicit LumoraServices(platform::Clock* clock)
        : renderingClock(clock ? *clock : systemClock), clock(renderingClock) {}

    // Last, so that it goes first: a script still running finishes before its runner goes.
    std::unique_ptr<ScripterStore> scripterStore_;
};

}  // namespace lumora
