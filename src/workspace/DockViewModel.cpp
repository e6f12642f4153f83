#include "workspace/DockViewModel.h"

#include <algorithm>
#include <any>
#include <filesystem>

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "storage/OrvoStorage.h"
#include "storage/OrvoStorageValues.h"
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
      cameraDiscoveryService_(services.cameraDiscoveryService),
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
      settings_(context_, services.storage, role_, [this] { return sets_.selectedSetSlot(); }),
      lightTable_(context_, services.storage, [this] { return sets_.selectedSetSlot(); }),
      launch_(context_, launchSteps()),
      preferences_(context_, services.notificationCenter, settings_.access(), std::any(this)),
      helperService_(context_, services.storage, services.makeHelperService),
      setTexts_(context_, services.storage),
      sets_(context_, services.storage, settings_, setTexts_, role_, setsHooks()),
      sessions_(context_, services.storage, services.captureOneService, services.notificationCenter,
                settings_, sets_, role_, sessionBindingHooks(), std::any(this)) {
    loadStoredState(preferredSetSlot);
    observeStore();
}

DockViewModel::~DockViewModel() {
    // Everything that holds this view model weakly (posted work, timers, the process-wide
    // owners) reads it as gone from here on.
    lifeline_.reset();
    refreshTimer_.cancel();
    folderRefreshTimer_.cancel();
    moodboardAlbumWatchTimer_.cancel();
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
                if (automaticPollInterval()) {
                    sessions_.startOpenSessionRefresh(true);
                    refreshLiveSettings();
                    refreshSessionFolders(true);
                }
            },
        .isReadingCameraSettings = [this] { return state_.isRefreshingLiveSettings; },
        .startPolling =
            [this] {
                recordWiredLinkSample();
                startPolling();
            },
    };
}

SetsHooks DockViewModel::setsHooks() {
    return SetsHooks{
        .hasSavedCameraSettings =
            [this](int setSlot) {
                return std::any_of(presets_.begin(), presets_.end(), [&](const auto& entry) {
                    return entry.second.setSlot == setSlot &&
                           isPresetInCurrentSession(entry.second);
                });
            },
        .forgetSavedCameraSettings =
            [this](int setSlot) {
                if (std::erase_if(presets_, [setSlot](const auto& entry) {
                        return entry.second.setSlot == setSlot;
                    }) > 0) {
                    storage_.writeSavedPresets(presets_);
                }
            },
        .reloadSelectedSetStores = [this] { reloadSelectedSetStores(); },
        .refreshActiveCameraForSelectedSet = [this] { refreshActiveCameraForSelectedSet(); },
        .onSetSelected =
            [this] {
                syncSessionFolderSummary();
                refreshSessionFolders(true);
            },
        .requestSetRecall = [this](int setSlot) { requestSetRecall(setSlot); },
    };
}

SessionBindingHooks DockViewModel::sessionBindingHooks() {
    return SessionBindingHooks{
        .isPolling = [this] { return isPollingLifecycleActive_ && automaticPollInterval(); },
        .isPollingLifecycleActive = [this] { return isPollingLifecycleActive_; },
        .isRefreshingLiveSettings = [this] { return state_.isRefreshingLiveSettings; },
        .startPolling = [this] { startPolling(); },
        .hasCameraAssignment =
            [this](int workspace) { return state_.assignments.contains(workspace); },
        .releaseCamera = [this](int workspace) { releaseCamera(workspace); },
        .refreshCameraList = [this](const CaptureOneSessionDescriptor& session,
                                    int workspace) { refreshCameraList(session, workspace); },
        .forgetCameraValues =
            [this](int workspace) {
                if (auto camera = state_.assignments.find(workspace);
                    camera != state_.assignments.end()) {
                    cachedLiveSettingsByCameraID_.erase(camera->second.cameraID);
                    pendingSettingAcknowledgmentByCameraID_.erase(camera->second.cameraID);
                }
            },
        .onOwnSessionChanged =
            [this] {
                invalidateLiveRefresh();
                cancelLockWatchdogRetry();
                resetLockCaptureVerification();
                publish(&DockViewModelState::liveSettings, CameraSettings{});
                displayedLiveCameraID_.reset();
                refreshSavedPreset();
            },
        .refreshAfterSessionChange = [this] { refreshAfterSessionChange(); },
        .onSessionWorkflowModeChanged =
            [this] {
                checkCamera();
                refreshLiveSettings();
            },
        .updateFolderConfigForAssignedSession =
            [this] { return updateFolderConfigForAssignedSession(); },
        .refreshSessionFolders = [this] { refreshSessionFolders(true); },
        .onOpenSessionFoldersChanged = [this] { ++folderCompareSyncRevision_; },
    };
}

void DockViewModel::loadStoredState(std::optional<int> preferredSetSlot) {
    auto settings = SetsController::normalizedSetSettings(settings_.state().orvoSettings, role_,
                                                          preferredSetSlot);
    // A Lock left on by the last run must not start correcting the camera unasked; the second
    // strip keeps what the primary one stored for it.
    if (role_ == DockViewModelRole::primary) {
        settings.lockedSetSlots.clear();
        settings.autoPilotEnabled = false;
    }
    settings_.restore(settings);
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

    state_.assignments = storage_.loadCameraAssignments();
    presets_ = readSavedPresets();
    state_.cameraSettingsPresets = storage_.loadNamedCameraSettingsPresets().value_or(
        std::vector<OrvoHelperCameraSettingsPreset>{});

    state_.folderConfig =
        storage_.readStoredValue<FolderConfig>(storage_.folderConfigURL()).value_or(FolderConfig{});
    // The Select filter's criteria are for the moment they were chosen; its scope is a
    // preference and stays.
    if (role_ == DockViewModelRole::primary && state_.folderConfig.clearSelectFilter()) {
        storage_.writeFolderConfig(state_.folderConfig);
    }

    lightTable_.reloadLightSettingsTable();
    state_.captureOneAdjustState = storage_.loadCaptureOneAdjustState(sets_.selectedSetSlot());

    settings_.normalizeRestoredWorkspace();
    pruneRestoredAssignments();

    lightTable_.reloadLightSettingsTable();
    state_.captureOneAdjustState = storage_.loadCaptureOneAdjustState(sets_.selectedSetSlot());
    refreshSavedPreset();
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
                if (auto self = weak.lock(); self && (*self)->isPollingLifecycleActive_) {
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

// Only workspaces 1 and 2 exist; bindings stored for any other are dropped.
void DockViewModel::pruneRestoredAssignments() {
    auto cameraAssignments = state_.assignments;
    std::erase_if(cameraAssignments,
                  [](const auto& entry) { return entry.first < 1 || entry.first > 2; });
    if (cameraAssignments.size() != state_.assignments.size()) {
        const auto previous = state_.assignments;
        publish(&DockViewModelState::assignments, cameraAssignments);
        updateAssignments(previous);
        storage_.saveCameraAssignments(state_.assignments);
    }
    sessions_.pruneRestoredAssignments();
}

void DockViewModel::reloadSharedSessionState() {
    const auto previousInterval = automaticPollInterval();
    const bool previousLock = isAnyLockEnabled();
    const auto previousMode = settings_.state().orvoSettings.sessionWorkflowMode;
    const auto previousSession = sessions_.currentSessionAssignment();
    const auto previousSetSlots = sets_.setSlots();
    const int previousSelection = sets_.selectedSetSlot();
    if (!settings_.takeSharedSessionState()) {
        return;
    }

    if (auto named = storage_.loadNamedCameraSettingsPresets()) {
        publish(&DockViewModelState::cameraSettingsPresets, *named);
    }

    auto cameraAssignments = storage_.loadCameraAssignments();
    if (cameraAssignments != state_.assignments) {
        const auto previous = state_.assignments;
        publish(&DockViewModelState::assignments, cameraAssignments);
        updateAssignments(previous);
    }

    auto sessionAssignments = storage_.loadSessionAssignments();
    if (sessionAssignments != sessions_.state().sessionAssignments) {
        sessions_.replaceSessionAssignments(sessionAssignments);
        if (sessions_.currentSessionAssignment() != previousSession) {
            refreshAfterSessionChange();
            if (sessions_.currentSessionAssignment()) {
                sessions_.startOpenSessionRefresh(true);
            }
        }
    }

    auto savedPresets = readSavedPresets();
    if (savedPresets != presets_) {
        presets_ = savedPresets;
        refreshSavedPreset();
    }

    if (sets_.setSlots() != previousSetSlots) {
        setTexts_.reload();
    }

    if (sets_.selectedSetSlot() != previousSelection) {
        reloadSelectedSetStores();
        syncSessionFolderSummary();
        refreshActiveCameraForSelectedSet();
        refreshSessionFolders(true);
        refreshLiveSettings();
    }

    if (automaticPollInterval() == previousInterval && isAnyLockEnabled() == previousLock &&
        settings_.state().orvoSettings.sessionWorkflowMode == previousMode) {
        return;
    }
    post([previousInterval](DockViewModel& self) {
        self.restartPollingAfterSharedChange(previousInterval);
    });
}

void DockViewModel::reloadHelperAccess() {
    settings_.takeHelperAccess();
    helperService_.reloadDeviceAuthorizations();
}

std::map<std::string, SavedPreset> DockViewModel::readSavedPresets() const {
    return storage_.readStoredValue<std::map<std::string, SavedPreset>>(storage_.presetsURL())
        .value_or(std::map<std::string, SavedPreset>{});
}

void DockViewModel::setDockVisualScale(double scale) {
    assignFromView(&DockViewModelState::dockVisualScale, scale);
}

void DockViewModel::clearSetRecallWarning() {
    assignFromView(&DockViewModelState::setRecallWarning, std::optional<std::string>{});
}

void DockViewModel::setCompareCaptureRootPath(std::optional<std::string> path) {
    assignFromView(&DockViewModelState::compareCaptureRootPath, std::move(path));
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
