#include "workspace/DockViewModel.h"

#include <any>
#include <filesystem>

#include "model/NotificationNames.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "storage/OrvoStorage.h"
#include "workspace/detail/DockViewModelInternals.h"

namespace lumora {

int workspaceNumber(DockViewModelRole role) {
    return role == DockViewModelRole::primary ? 1 : 2;
}

DockViewModel::DockViewModel(DockViewModelServices services, DockViewModelRole role,
                             std::optional<int> preferredSetSlot)
    : services_(services),
      storage_(services.storage),
      captureOneService_(services.captureOneService),
      runLoop_(services.runLoop),
      clock_(services.clock),
      executor_(services.executor),
      notificationCenter_(services.notificationCenter),
      prompter_(services.prompter),
      processState_(services.processState),
      role_(role),
      lifeline_(std::make_shared<DockViewModel*>(this)),
      busyOwners_(services.processState, lifeline_),
      context_(services.runLoop, services.executor, services.clock, services.processState,
               busyOwners_, changes_, lifeline_, state_.statusMessage),
      lightTable_(context_, services.storage, [this] { return selectedSetSlot(); }),
      launch_(context_, launchSteps()),
      preferences_(context_, services.notificationCenter, settingsAccess(), std::any(this)),
      helperService_(context_, services.storage, services.makeHelperService),
      setTexts_(context_, services.storage),
      camera_(context_, services.captureOneService, services.cameraDiscoveryService,
              services.storage, settingsAccess(), cameraSteps()),
      polling_(context_, services.runLoop, services.cameraDiscoveryService, settingsAccess(),
               pollingSteps()),
      lock_(context_, services.storage, camera_, settingsAccess(), lockSteps()),
      recall_(context_, services.captureOneService, services.storage, camera_, lock_, polling_,
              settingsAccess(), recallSteps()) {
    loadStoredState(preferredSetSlot);
    observeStore();
}

DockViewModel::~DockViewModel() {
    // Everything that holds this view model weakly (posted work, timers, the process-wide
    // owners) reads it as gone from here on.
    lifeline_.reset();
    folderRefreshTimer_.cancel();
    moodboardAlbumWatchTimer_.cancel();
    openSessionIdentityTimer_.cancel();
}

LaunchSteps DockViewModel::launchSteps() {
    return LaunchSteps{
        .startDeviceServices =
            [this] {
                if (role_ == DockViewModelRole::primary) {
                    helperService_.startHelperServer();
                }
            },
        .startReads =
            [this] {
                if (polling_.automaticPollInterval()) {
                    startOpenSessionRefresh(true);
                    camera_.refreshLiveSettings();
                    refreshSessionFolders(true);
                }
            },
        .isReadingCameraSettings = [this] { return camera_.state().isRefreshingLiveSettings; },
        .startPolling =
            [this] {
                camera_.recordWiredLinkSample();
                polling_.startPolling();
            },
    };
}

SettingsAccess DockViewModel::settingsAccess() {
    return SettingsAccess{
        .read = [this]() -> const OrvoSettings& { return state_.orvoSettings; },
        .changeAndStore =
            [this](const std::function<void(OrvoSettings&)>& change) {
                modifySettings(change);
                persistSettings();
            },
    };
}

CameraSteps DockViewModel::cameraSteps() {
    return CameraSteps{
        .workspaceNumber = [this] { return workspaceNumber(); },
        .selectedSetSlot = [this] { return selectedSetSlot(); },
        .selectedSetWorkspace = [this] { return selectedSetWorkspace(); },
        .sessionDescriptor = [this](int workspace) { return sessionDescriptor(workspace); },
        .sessionUnavailableMessage = [this] { return sessionUnavailableMessage(); },
        .onAssignmentChanged =
            [this](int slot) {
                lock_.cancelLockWatchdogRetry();
                if (slot == workspaceNumber()) {
                    lock_.resetLockCaptureVerification();
                }
            },
        .onCameraAutoAssigned =
            [this](int workspace) {
                if (workspace == workspaceNumber()) {
                    lock_.refreshSavedPreset();
                }
            },
    };
}

LockSteps DockViewModel::lockSteps() {
    return LockSteps{
        .selectedSetSlot = [this] { return selectedSetSlot(); },
        .boundSessionIdentity = [this](int setSlot) -> std::optional<std::string> {
            if (auto workspace = workspaceSlot(setSlot)) {
                if (auto assignment = state_.sessionAssignments.find(*workspace);
                    assignment != state_.sessionAssignments.end()) {
                    return assignment->second.sessionDescriptor().identityKey();
                }
            }
            return std::nullopt;
        },
        .changeSettings =
            [this](const std::function<void(OrvoSettings&)>& change) { modifySettings(change); },
    };
}

PollingSteps DockViewModel::pollingSteps() {
    return PollingSteps{
        .isPrimary = [this] { return role_ == DockViewModelRole::primary; },
        .workspaceNumber = [this] { return workspaceNumber(); },
        .hasSessionAssigned =
            [this](int workspace) { return state_.sessionAssignments.contains(workspace); },
        .isAnyLockEnabled = [this] { return lock_.isAnyLockEnabled(); },
        .refreshCamera =
            [this] {
                camera_.refreshLiveSettings();
                camera_.recordWiredLinkSample();
            },
        .pollLocks =
            [this] {
                lock_.pollDualSessionLocks();
                lock_.verifyLockOnLastCapture();
            },
        .stopLock = [this] { lock_.cancelLockWatchdogRetry(); },
        .restartSessionTimers =
            [this] {
                restartFolderRefreshTimer();
                restartOpenSessionIdentityTimer();
                restartMoodboardAlbumWatchTimer();
            },
        .stopStripServices =
            [this] {
                launch_.cancel();
                for (auto* timer : {&folderRefreshTimer_, &moodboardAlbumWatchTimer_,
                                    &openSessionIdentityTimer_}) {
                    timer->cancel();
                    *timer = {};
                }
                if (role_ == DockViewModelRole::primary) {
                    helperService_.stopHelperServer();
                }
            },
        .refreshOpenSessions = [this] { startOpenSessionRefresh(true); },
        .takePrimaryRole =
            [this] {
                if (role_ != DockViewModelRole::secondaryWindow) {
                    return false;
                }
                role_ = DockViewModelRole::primary;
                storage_.writeSettings(state_.orvoSettings);
                helperService_.startHelperServer();
                return true;
            },
    };
}

RecallSteps DockViewModel::recallSteps() {
    return RecallSteps{
        .selectedSetSlot = [this] { return selectedSetSlot(); },
        .selectedSetWorkspace = [this] { return selectedSetWorkspace(); },
        .sessionDescriptor = [this](int workspace) { return sessionDescriptor(workspace); },
        .setSlotLabel = [this](int setSlot) { return setSlotLabel(setSlot); },
        .captureOneAdjustState = [this]() -> const CaptureOneAdjustState& {
            return state_.captureOneAdjustState;
        },
        .activateSessionOfSelectedSet = [this] { return activateSessionOfSelectedSet(); },
        .persistSettings = [this] { persistSettings(); },
        .resetWorkspaceRecords = [this] { resetWorkspaceRecords(); },
        .refreshSessionFolders = [this] { refreshSessionFolders(true); },
    };
}

void DockViewModel::resetWorkspaceRecords() {
    setTexts_.clearAll();

    publish(&DockViewModelState::folderConfig, FolderConfig{});
    storage_.writeFolderConfig(state_.folderConfig);

    lightTable_.clearStoredTables();

    publish(&DockViewModelState::captureOneAdjustState, CaptureOneAdjustState::empty());
    storage_.clearCaptureOneAdjustStates();
    storage_.writeCaptureOneAdjustState(state_.captureOneAdjustState,
                                        storage_.captureOneAdjustSetURL(1));

    modifySettings([](OrvoSettings& settings) {
        settings.selectedSetSlot = 1;
        settings.sessionSetSlots = {{1, {1}}, {2, {2}}};
        settings.setDisplayNumbersBySession = {{1, {{1, 1}}}, {2, {{2, 1}}}};
        settings.selectedSetSlotBySession = {{1, 1}, {2, 2}};
        settings.nextSetStorageSlot = 3;
        settings.selectedCameraSlot = 1;
        settings.visibleSetSlotCount = 1;
        settings.visibleCameraSlotCount = 1;
        settings.selectedUtilityPanel = UtilityPanel::captureMode;
        settings.selectedSessionPanel = SessionPanel::folders;
        settings.sessionWorkflowMode = SessionWorkflowMode::single;
        settings.multiWindowEnabled = false;
        settings.lockedSetSlots.clear();
        settings.autoPilotEnabled = false;
    });

    const auto previousSessions = state_.sessionAssignments;
    publish(&DockViewModelState::sessionAssignments, SlotMap<CaptureOneSessionAssignment>{});
    sessionAssignmentsDidChange(previousSessions);
    storage_.saveSessionAssignments(state_.sessionAssignments);

    persistSettings(true, true);
    notificationCenter_.post(std::string(notifications::multiWindowDidChange), this);
}

void DockViewModel::loadStoredState(std::optional<int> preferredSetSlot) {
    auto settings = normalizedSetSettings(readStoredSettings().value_or(OrvoSettings{}), role_,
                                          preferredSetSlot);
    // A Lock left on by the last run must not start correcting the camera unasked; the second
    // strip keeps what the primary one stored for it.
    if (role_ == DockViewModelRole::primary) {
        settings.lockedSetSlots.clear();
        settings.autoPilotEnabled = false;
    }
    state_.orvoSettings = settings;
    state_.selectedCaptureOneMoodboardAlbumIDs = {settings.moodboardCaptureOneAlbumIDs.begin(),
                                                  settings.moodboardCaptureOneAlbumIDs.end()};

    // Naming texts belong to one shoot; counts, steps and switches carry over.
    state_.exposureBracketOptions = settings.lastExposureBracketOptions;
    state_.exposureBracketOptions.namingTemplate.clear();
    state_.exposureBracketOptions.prefix.clear();
    state_.exposureBracketOptions.suffix.clear();
    state_.exposureBracketOptions.includeExposureIndicator = false;
    state_.focusBracketOptions = settings.lastFocusBracketOptions;
    state_.focusBracketOptions.namingTemplate.clear();
    state_.focusBracketOptions.prefix.clear();
    state_.focusBracketOptions.suffix.clear();
    state_.focusBracketOptions.useTwoDigitCounter = false;
    state_.focusBracketOptions.focusCounterValue = 1;
    state_.plateCaptureOptions = settings.lastPlateCaptureOptions;
    state_.plateCaptureOptions.affixText.clear();

    state_.sessionAssignments = storage_.loadSessionAssignments();

    state_.folderConfig =
        storage_.readStoredValue<FolderConfig>(storage_.folderConfigURL()).value_or(FolderConfig{});
    // The Select filter's criteria are for the moment they were chosen; its scope is a
    // preference and stays.
    if (role_ == DockViewModelRole::primary && state_.folderConfig.clearSelectFilter()) {
        storage_.writeFolderConfig(state_.folderConfig);
    }

    lightTable_.reloadLightSettingsTable();
    state_.captureOneAdjustState = storage_.loadCaptureOneAdjustState(selectedSetSlot());

    normalizeRestoredWorkspace();

    lightTable_.reloadLightSettingsTable();
    state_.captureOneAdjustState = storage_.loadCaptureOneAdjustState(selectedSetSlot());
    lock_.refreshSavedPreset();
    state_.statusMessage = "Starting Lumora...";
}

void DockViewModel::observeStore() {
    auto weak = weakSelf();
    auto& runLoop = runLoop_;
    const auto root = storage_.rootURL();
    // Store notifications arrive inside the writer's call; the reloads run after it returned.
    auto isThisStore = [root](const platform::Notification& notification) {
        const auto* object = std::any_cast<std::filesystem::path>(&notification.object);
        return object && *object == root;
    };
    sharedSessionStateObserver_ = notificationCenter_.addObserver(
        std::string(OrvoStorage::sharedSessionStateDidChangeNotification),
        [weak, &runLoop, isThisStore](const platform::Notification& notification) {
            if (!isThisStore(notification)) {
                return;
            }
            runLoop.post([weak] {
                if (auto self = weak.lock(); self && (*self)->polling_.isPollingLifecycleActive()) {
                    (*self)->reloadSharedSessionState();
                }
            });
        });
    helperAccessObserver_ = notificationCenter_.addObserver(
        std::string(OrvoStorage::helperAccessDidChangeNotification),
        [weak, &runLoop, isThisStore](const platform::Notification& notification) {
            if (!isThisStore(notification)) {
                return;
            }
            runLoop.post([weak] {
                if (auto self = weak.lock()) {
                    (*self)->reloadHelperAccess();
                }
            });
        });
}

std::optional<OrvoSettings> DockViewModel::readStoredSettings(bool* undecodable) const {
    auto settings = storage_.readStoredValue<OrvoSettings>(storage_.settingsURL());
    if (undecodable) {
        *undecodable = !settings && platform::readWholeFile(storage_.settingsURL()).has_value();
    }
    return settings;
}

void DockViewModel::publishSettings(const OrvoSettings& settings) {
    publish(&DockViewModelState::orvoSettings, settings);
}

void DockViewModel::modifySettings(const std::function<void(OrvoSettings&)>& change) {
    auto settings = state_.orvoSettings;
    change(settings);
    publishSettings(settings);
}

void DockViewModel::setDockVisualScale(double scale) {
    assignFromView(&DockViewModelState::dockVisualScale, scale);
}

void DockViewModel::setCompareCaptureRootPath(std::optional<std::string> path) {
    assignFromView(&DockViewModelState::compareCaptureRootPath, std::move(path));
}

void DockViewModel::setOpenCaptureOneSessions(std::vector<CaptureOneSessionDescriptor> sessions) {
    auto folders = [](const std::vector<CaptureOneSessionDescriptor>& list) {
        std::vector<std::optional<std::string>> paths;
        for (const auto& session : list) {
            paths.push_back(session.documentFolderPath
                                ? std::optional(standardizedPath(*session.documentFolderPath))
                                : std::nullopt);
        }
        return paths;
    };
    // The folder compare follows the sessions' folders, not their names.
    if (folders(sessions) != folders(state_.openCaptureOneSessions)) {
        ++folderCompareSyncRevision_;
    }
    publish(&DockViewModelState::openCaptureOneSessions, std::move(sessions));
}

void DockViewModel::post(std::function<void(DockViewModel&)> work) {
    auto weak = weakSelf();
    runLoop_.post([weak, work = std::move(work)] {
        if (auto self = weak.lock()) {
            work(**self);
        }
    });
}

platform::TimerHandle DockViewModel::after(double seconds,
                                           std::function<void(DockViewModel&)> work) {
    auto weak = weakSelf();
    return runLoop_.schedule(seconds, 0, false, [weak, work = std::move(work)] {
        if (auto self = weak.lock()) {
            work(**self);
        }
    });
}

}  // namespace lumora
