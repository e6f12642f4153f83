#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "captureone/CaptureOneService.h"
#include "captureone/documents/CaptureDoneHook.h"
#include "captureone/documents/CaptureOneSessions.h"
#include "captureone/runner/AutomationPermission.h"
#include "captureone/runner/ScriptRunnerState.h"
#include "mobile/grants/HelperFolderApprovalCoordinator.h"
#include "platform/Bookmarks.h"
#include "platform/Executor.h"
#include "platform/Log.h"
#include "platform/NotificationCenter.h"
#include "platform/SharingService.h"
#include "scripter/ScripterStore.h"
#include "sim/SimulatedCaptureOne.h"
#include "sim/scripter/SimulatedInProcessScriptRunner.h"
#include "storage/OrvoStorage.h"
#include "storage/OrvoStorageValues.h"
#include "support/FakeContactsStore.h"
#include "support/FakeImageProbe.h"
#include "support/FakeProcessRunner.h"
#include "support/FakeUsbLinkSpeedSource.h"
#include "support/FakeWorkspace.h"
#include "support/FullDisk.h"
#include "support/InlineExecutor.h"
#include "support/InlineSerialQueue.h"
#include "support/ManualRunLoop.h"
#include "support/MemoryCredentialStore.h"
#include "support/QueuedExecutor.h"
#include "support/ScriptedFileChooser.h"
#include "support/ScriptedFolderApproval.h"
#include "support/ScriptedPrompter.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"
#include "workspace/DockViewModel.h"
#include "workspace/StoredFeatureFiles.h"

namespace lumora::testing {

// Tethered cameras the test plugs in by hand; counts how often it was started and stopped.
class FakeCameraDiscovery final : public CameraDiscovery {
public:
    void start() override {
        ++starts;
        running = true;
    }
    void stop() override {
        ++stops;
        running = false;
    }
    void refreshConnectedCameras() override { ++refreshes; }
    std::vector<CameraDescriptor> connectedCameras() const override { return cameras; }

    std::vector<CameraDescriptor> cameras;
    bool running = false;
    int starts = 0;
    int stops = 0;
    int refreshes = 0;
};

// Records what the view model did with the mobile helper service.
struct HelperServiceLog {
    int created = 0;
    int started = 0;
    int stopped = 0;
    std::vector<HelperCredentialMap> credentialUpdates;
    // The handler the strip installed on the last service it made.
    HelperCommandHandler commandHandler;
};

class FakeHelperService final : public HelperService {
public:
    explicit FakeHelperService(HelperServiceLog& log) : log_(log) {}
    void setCommandHandler(HelperCommandHandler handler) override {
        log_.commandHandler = std::move(handler);
    }
    void start() override { ++log_.started; }
    void stop() override { ++log_.stopped; }
    void updateAuthorizedCredentials(HelperCredentialMap credentials) override {
        log_.credentialUpdates.push_back(std::move(credentials));
    }

private:
    HelperServiceLog& log_;
};

// Every status line a view model showed, in order.
class StatusHistory {
public:
    explicit StatusHistory(DockViewModel& model)
        : subscription_(model.changes().subscribe([this, &model] {
              const auto& status = model.state().statusMessage;
              if (lines.empty() || lines.back() != status) {
                  lines.push_back(status);
              }
          })) {}

    bool contains(const std::string& line) const {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }

    std::vector<std::string> lines;

private:
    platform::Observable::Subscription subscription_;
};

// One strip's window: its own bridge to the simulated Capture One and its own camera
// detection, on the shared store, clock and run loop.
struct StripWindow {
    std::unique_ptr<CaptureOneService> captureOne;
    FakeCameraDiscovery cameraDiscovery;
    std::unique_ptr<DockViewModel> viewModel;
};

// A workspace on virtual time: a fresh storage root, the simulated Capture One answering the
// bridge, and bridge calls either run at once (inline) or held until the test releases them.
class WorkspaceFixture : public ::testing::Test {
protected:
    WorkspaceFixture() {
        log::setEchoToStandardOutput(false);
        log::clearForTests();
        captureOne.recordScriptsRun();
    }

    std::filesystem::path root() const { return folder / "Lumora"; }

    OrvoStorage& storage() {
        if (!store) {
            store = std::make_unique<OrvoStorage>(
                OrvoStorage::Options{
                    .rootURL = root(),
                    .applicationSupportURL = folder.path(),
                    .writeFault = disk.fault(),
                    .confirmRootHeld = [this]() -> std::expected<void, std::string> {
                        if (rootRefusal) {
                            return std::unexpected(*rootRefusal);
                        }
                        return {};
                    },
                    .featureFiles = storedFeatureFiles()},
                notifications, credentials, runLoop);
        }
        return *store;
    }

    // Bridge calls stay queued until releaseBridgeCalls().
    void holdBridgeCalls() { executor = &queuedExecutor; }
    void releaseBridgeCalls() {
        queuedExecutor.runAll();
        runLoop.runUntilIdle();
    }

    StripWindow& openStrip(DockViewModelRole role = DockViewModelRole::primary,
                           std::optional<int> preferredSetSlot = std::nullopt) {
        auto window = std::make_unique<StripWindow>();
        window->captureOne = std::make_unique<CaptureOneService>(CaptureOneServiceContext{
            .runner = runner,
            .workspace = desktop,
            .processRunner = processRunner,
            .automationPermission = automationPermission,
            .serialQueueFactory = &platform::inlineSerialQueueFactory(),
            .captureOnePaths = captureOnePaths,
            .accessibility = captureOneInterface,
            .inputEvents = captureOneInput,
        });
        window->viewModel = std::make_unique<DockViewModel>(
            DockViewModelServices{.storage = storage(),
                                  .captureOneService = *window->captureOne,
                                  .cameraDiscoveryService = cameraDiscoveryService != nullptr
                                                                ? *cameraDiscoveryService
                                                                : window->cameraDiscovery,
                                  .usbLinkSpeedSource = usbLinkSpeedSource,
                                  .runLoop = runLoop,
                                  .clock = clock,
                                  .executor = *executor,
                                  .notificationCenter = notifications,
                                  .prompter = prompter,
                                  .fileChooser = fileChooser,
                                  .workspace = desktop,
                                  .sharingService = sharing,
                                  .imageProbe = imageProbe,
                                  .contactsStore = contactsStore,
                                  .bookmarks = bookmarks,
                                  .helperFolderApproval = folderApproval,
                                  .processState = processState,
                                  .makeHelperService =
                                      helperServiceFactory
                                          ? helperServiceFactory
                                          : [this](HelperCredentialMap) {
                                                ++helperServices.created;
                                                return std::unique_ptr<HelperService>(
                                                    std::make_unique<FakeHelperService>(
                                                        helperServices));
                                            },
                                  .helperCredentials = &credentials,
                                  .captureModeRunner = captureModeRunner,
                                  .scripterStore = scripterStoreProvider(),
                                  .referenceThumbnails = referenceThumbnails},
            role, preferredSetSlot);
        windows.push_back(std::move(window));
        return *windows.back();
    }

    DockViewModel& open(DockViewModelRole role = DockViewModelRole::primary,
                        std::optional<int> preferredSetSlot = std::nullopt) {
        return *openStrip(role, preferredSetSlot).viewModel;
    }

    // A session on disk, open in the simulated Capture One, as Capture One lists it.
    CaptureOneSessionDescriptor openSession(const std::string& name) {
        return listedSession(captureOne.openSession(folder / "Sessions" / name, name));
    }

    // The open session of the simulated Capture One's document, as Capture One lists it.
    CaptureOneSessionDescriptor listedSession(const std::string& identifier) {
        if (!probe) {
            probe = std::make_unique<CaptureOneService>(CaptureOneServiceContext{
                .runner = runner,
                .workspace = desktop,
                .processRunner = processRunner,
                .automationPermission = automationPermission,
                .serialQueueFactory = &platform::inlineSerialQueueFactory(),
            });
        }
        const auto sessions = probe->sessions().openSessionDocuments();
        EXPECT_TRUE(sessions.has_value());
        for (const auto& session : sessions.value_or(std::vector<CaptureOneSessionDescriptor>{})) {
            if (session.sessionID == identifier) {
                return session;
            }
        }
        ADD_FAILURE() << "the session is not listed";
        return {};
    }

    template <typename T>
    void writeStored(const T& value, const std::filesystem::path& target) {
        storage().writeStoredValue(value, target);
        runLoop.runUntilIdle();
    }

    // The process's one Scripter store, made the first time a strip asks for it, its folder in
    // the test's folder; its scripts run on the simulated Capture One unless a test sets
    // `scripterScripts` first.
    ScripterStore& scripterStore() {
        if (!scripter) {
            if (scripterScripts == nullptr) {
                simulatedScripterScripts = std::make_unique<sim::SimulatedInProcessScriptRunner>(
                    captureOne, sim::SimulatedScripterOptions{
                                    .shippedScripts = embeddedScripterScripts(),
                                    .scripterFolder = scripterFolder(),
                                    .captureDoneHook = root() / "Scripts" /
                                                       std::string(CaptureDoneHook::hookFileName)});
                scripterScripts = simulatedScripterScripts.get();
            }
            scripter = std::make_unique<ScripterStore>(ScripterStoreServices{
                .scripterFolder = scripterFolder(),
                .runLoop = runLoop,
                .runnerQueue = scripterQueues->makeSerialQueue("scripter"),
                .scripts = *scripterScripts,
                .fileChooser = fileChooser,
                .resources = embeddedScripterResources(),
                .captureOneScriptsFolder = captureOnePaths.scriptsFolder(),
                .writing = storage().storedFileWriting(),
            });
        }
        return *scripter;
    }
    std::filesystem::path scripterFolder() const { return folder / "Scripter"; }
    std::function<ScripterStore&()> scripterStoreProvider() {
        return [this]() -> ScripterStore& { return scripterStore(); };
    }

    OrvoSettings storedSettings() {
        return storage()
            .readStoredValue<OrvoSettings>(storage().settingsURL())
            .value_or(OrvoSettings{});
    }

    TemporaryDirectory folder;
    // The store's disk; it fills when a test says so.
    platform::FullDisk disk;
    // Set once this run no longer holds the data folder: every change is refused with it.
    std::optional<std::string> rootRefusal;
    platform::TestClock clock;
    platform::ManualRunLoop runLoop{clock};
    platform::NotificationCenter notifications;
    platform::MemoryCredentialStore credentials;
    platform::ScriptedPrompter prompter;
    platform::ScriptedFileChooser fileChooser;
    platform::FakeImageProbe imageProbe;
    // The strips' shared thumbnails; none: each strip keeps its own.
    const ReferenceThumbnailServices* referenceThumbnails = nullptr;
    platform::FakeContactsStore contactsStore;
    platform::FileIdentityBookmarks bookmarks;
    // The process's one folder approval; its choosers are scripted.
    ScriptedFolderApproval folderApprovalChoosers;
    mobile::HelperFolderApprovalCoordinator folderApproval{runLoop, clock,
                                                           folderApprovalChoosers.factory()};
    WorkspaceProcessState processState;
    platform::InlineExecutor inlineExecutor;
    platform::QueuedExecutor queuedExecutor;
    platform::Executor* executor = &inlineExecutor;
    // Where bracket runs block; inline, a run goes from start to end within its Start.
    platform::Executor* captureModeRunner = &inlineExecutor;
    HelperServiceLog helperServices;
    // The strips' mobile helper service when set; else a fake that logs into helperServices.
    HelperServiceFactory helperServiceFactory;
    // The strips' camera detection when set; else each strip's own fake.
    CameraDiscovery* cameraDiscoveryService = nullptr;
    platform::FakeUsbLinkSpeedSource usbLinkSpeedSource;
    // Capture One's user interface for the strips' bridges; none unless a test drives its tool
    // panels.
    platform::Accessibility* captureOneInterface = nullptr;
    platform::InputEvents* captureOneInput = nullptr;
    // Capture One's own folders (styles, guides) for the strips' bridges.
    platform::CaptureOnePaths captureOnePaths;

    platform::FakeWorkspace desktop;
    platform::FileManagerSharingService sharing{desktop};
    platform::FakeProcessRunner processRunner;
    AlwaysAllowedAutomationPermission automationPermission;
    sim::SimulatedCaptureOne captureOne{clock, &desktop};
    ScriptRunnerState runner{captureOne, clock};

    // The Scripter's scripts; none: the simulated Capture One runs them. They run inline unless
    // a test gives the store other queues.
    platform::InProcessScriptRunner* scripterScripts = nullptr;
    const platform::SerialQueueFactory* scripterQueues = &platform::inlineSerialQueueFactory();
    std::unique_ptr<sim::SimulatedInProcessScriptRunner> simulatedScripterScripts;
    std::unique_ptr<ScripterStore> scripter;

    std::unique_ptr<OrvoStorage> store;
    std::unique_ptr<CaptureOneService> probe;
    // Closed before the store and the simulated Capture One.
    std::vector<std::unique_ptr<StripWindow>> windows;
};

}  // namespace lumora::testing
