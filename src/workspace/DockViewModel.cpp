/*
 * Builds the controllers behind one dock strip and connects them through tables of callbacks. The
 * Steps and Hooks functions return lambdas that look up the sibling controller when they are
 * called, so a controller built early can reach one built later. Construction restores the stored
 * state, lets the presets finish an interrupted load and then subscribes to the store. From then
 * on store changes are posted to the run loop, where the strip reloads settings, assignments, Lock
 * data and libraries and restarts polling if its conditions changed. Posted work reaches the view
 * model through a weak pointer that the destructor expires first.
 */
#include "workspace/DockViewModel.h"

#include <algorithm>
#include <any>
#include <filesystem>

#include "captureone/CaptureOneService.h"
#include "model/NotificationNames.h"
#include "model/TrimmedText.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/Log.h"
#include "references/LibraryPaths.h"
#include "storage/OrvoStorage.h"
#include "storage/OrvoStorageValues.h"
#include "workspace/StorageFailureText.h"
#include "workspace/detail/DockViewModelInternals.h"

namespace lumora {

// The role alone decides: primary gives 1 and any other role gives 2. A strip can become primary
// while it runs, through takePrimaryRole in pollingSteps(), so a number worked out from the role
// earlier must not be kept across that change.
int workspaceNumber(DockViewModelRole role) {
    return role == DockViewModelRole::primary ? 1 : 2;
}

// Members are initialised in the order the class declares them, whatever the order written here,
// so a controller that takes a sibling by reference must be declared after it if its constructor
// uses that sibling. The callbacks capture this and may read members that are not built yet; a
// controller may store them in its constructor but must not call them there. Without thumbnail
// services from outside, the strip makes its own cache, which must exist before
// referenceThumbnails_ refers to it.
DockViewModel::DockViewModel(DockViewModelServices services, DockViewModelRole role,
                             std::optional<int> preferredSetSlot)
    : services_(services),
      storage_(services.storage),
      runLoop_(services.runLoop),
      notificationCenter_(services.notificationCenter),
      role_(role),
      lifeline_(std::make_shared<DockViewModel*>(this)),
      background_(services.executor),
      busyOwners_(services.processState, lifeline_, services.clock),
      context_(services.runLoop, background_, services.clock, services.processState, busyOwners_,
               changes_, lifeline_, state_.statusMessage, state_.statusStamp),
      settings_(context_, services.storage, role_, [this] { return sets_.selectedSetSlot(); }),
      lightTable_(context_, services.storage, [this] { return sets_.selectedSetSlot(); }),
      captureModes_(context_, settings_,
                    CaptureModesServices{.captureOneService = services.captureOneService,
                                         .storageRoot = services.storage.rootURL(),
                                         .writing = services.storage.storedFileWriting(),
                                         .prompter = services.prompter,
                                         .runner = services.captureModeRunner},
                    captureModesSteps()),
      adjust_(context_, services.storage, services.captureOneService, adjustSteps()),
      launch_(context_, launchSteps()),
      preferences_(context_, services.notificationCenter, settings_.access(), std::any(this)),
      helperFolderGrants_(services.storage.rootURL() / mobile::HelperFolderAccessStore::filename,
                          services.bookmarks, services.clock, services.storage.storedFileWriting(),
                          [this](const OrvoHelperClientDevice& device) {
                              // Grants are checked against the devices helperService_ approves at
                              // the time of the question, so a device that loses its approval is
                              // refused here without a change to the stored grants.
                              return helperService_.isApprovedHelperDevice(device);
                          }),
      helperService_(context_, services.storage, services.makeHelperService, services.prompter,
                     services.helperCredentials, helperServiceHooks(services.computerName)),
      helperFolderApproval_(context_, services.helperFolderApproval, helperFolderGrants_,
                            helperFolderApprovalHooks()),
      setTexts_(context_, services.storage),
      sets_(context_, services.storage, settings_, setTexts_, role_, setsHooks()),
      sessions_(context_, services.storage, services.captureOneService, services.notificationCenter,
                settings_, sets_, role_, sessionBindingHooks(), std::any(this)),
      camera_(context_, services.captureOneService, services.cameraDiscoveryService,
              services.storage, settings_.access(),
              CameraLinkPlatform{.usbSource = services.usbLinkSpeedSource,
                                 .background = background_,
                                 .runLoop = services.runLoop},
              cameraSteps()),
      polling_(context_, services.cameraDiscoveryService, settings_.access(), pollingSteps()),
      lock_(context_, services.storage, camera_, settings_.access(), lockSteps()),
      cameraAssignments_(context_, services.captureOneService, services.storage, camera_,
                         settings_.access(), cameraAssignmentSteps()),
      recall_(context_, services.captureOneService, adjust_.guideService(),
              adjust_.overlayService(), services.storage, camera_, lock_, polling_,
              settings_.access(), recallSteps()),
      folders_(context_, services.runLoop, services.storage, folderScanner_,
               services.captureOneService.documents(), services.captureOneService.sessions(),
               services.prompter, sessionFoldersHooks()),
      presets_(context_, services.storage, services.captureOneService.documents(),
               services.prompter, role_,
               WorkspacePresetSources{.settings = settings_,
                                      .sets = sets_,
                                      .setTexts = setTexts_,
                                      .sessions = sessions_,
                                      .camera = camera_,
                                      .lock = lock_,
                                      .lightTable = lightTable_,
                                      .folders = folders_,
                                      .captureModes = captureModes_,
                                      .adjust = adjust_},
               presetsHooks()),
      references_(
          context_,
          ReferenceLibraryServices{.storageRoot = services.storage.rootURL(),
                                   .clock = services.clock,
                                   .newUuid = Uuid::random,
                                   .captureOneService = services.captureOneService,
                                   .workspace = services.workspace,
                                   .sharingService = services.sharingService,
                                   .prompter = services.prompter,
                                   .dragFolder = services.processState.referenceDragFolder(),
                                   .writing = services.storage.storedFileWriting()},
          role_, referencesHooks()),
      contactSheet_(context_,
                    ContactSheetServices{.storageRoot = services.storage.rootURL(),
                                         .clock = services.clock,
                                         .newUuid = Uuid::random,
                                         .captureOneService = services.captureOneService,
                                         .imageProbe = services.imageProbe,
                                         .writing = services.storage.storedFileWriting()},
                    role_, contactSheetHooks()),
      callSheetContacts_(context_, services.imageProbe, services.contactsStore,
                         callSheetContactsHooks()),
      cameraSettings_(context_, services.captureOneService, camera_, lock_, settings_.access(),
                      cameraSettingsSteps()),
      setCameraCommands_(context_, services.captureOneService, camera_, cameraSettings_, lock_,
                         settings_.access(), setCameraCommandSteps()),
      cameraPresets_(context_, services.captureOneService, services.storage, camera_,
                     cameraSettings_, lock_, cameraPresetSteps()),
      scripter_(context_, services.scripterStore),
      ownReferenceThumbnailCache_(
          services.referenceThumbnails
              ? nullptr
              : std::make_unique<ReferenceFileThumbnailCache>(services.imageProbe)),
      referenceThumbnails_(
          services.referenceThumbnails
              ? *services.referenceThumbnails
              : ReferenceThumbnailServices{*ownReferenceThumbnailCache_, background_}),
      helperWatch_(services.clock),
      helperRecords_(*this,
                     HelperRecordServices{
                         .storage = services.storage,
                         .captureOneService = services.captureOneService,
                         .previews = {.thumbnails = referenceThumbnails_.cache,
                                      .encoder = services.imageProbe},
                     }),
      helperCommands_(
          *this, context_, services.captureOneService,
          HelperSnapshotTargets{.settings = settings_,
                                .sets = sets_,
                                .setTexts = setTexts_,
                                .folders = folders_,
                                .captureModes = captureModes_,
                                .lightTable = lightTable_,
                                .storage = services.storage},
          role_, [this] { reloadSelectedSetStores(); },
          HelperCommandDispatcherHooks{
              .reloadSharedSessionState = [this] { reloadSharedSessionState(); }}) {
    // The interrupted load is finished on top of the restored state, so it has to come second.
    // Observing starts last: writes made during the first two steps cause no reload in this strip
    // and do not reach writeTold().
    loadStoredState(preferredSetSlot);
    presets_.finishInterruptedLoad();
    observeStore();
}

// The body runs before the members are destroyed, so the controllers are still whole while
// background work is closed and the album timer is stopped. Anything new that can call back into a
// controller has to be ended here, not left to member destruction.
DockViewModel::~DockViewModel() {
    // Everything that holds this view model weakly (posted work, timers, the process-wide
    // owners) reads it as gone from here on.
    lifeline_.reset();
    // Work still running holds references to the controllers and the strip's bridge.
    background_.close();
    contactSheet_.stopMoodboardAlbumWatchTimer();
}

const std::filesystem::path& DockViewModel::storageRoot() const {
    return storage_.rootURL();
}

// The permission is read from the settings at each call, so a change by this strip or one taken in
// from the store counts at once. The command handler gets the weak pointer and the run loop
// instead of this, because commands can arrive when the strip is already gone.
HelperServiceHooks DockViewModel::helperServiceHooks(
    std::function<std::optional<std::string>()> computerName) {
    return HelperServiceHooks{
        .deviceControl = [this] { return settings_.state().orvoSettings.allowMobileHelperChanges; },
        .storeDeviceControl =
            [this](bool allowed) {
                // The outcome of the write goes to showFailedSave together with the words that
                // name this setting. The other settings hooks that drop the result of
                // persistSettings() leave a failure to the review set up in observeStore().
                showFailedSave(context_,
                               settings_.changeAndStore([allowed](OrvoSettings& settings) {
                                   settings.allowMobileHelperChanges = allowed;
                               }),
                               "the mobile access setting");
            },
        .computerName = std::move(computerName),
        .removeFolderAccess =
            [this](const std::string& deviceID) {
                helperFolderApproval_.removeHelperFolderAccess(deviceID);
            },
        .commandHandler = HelperCommandDispatcher::helperCommandHandler(weakSelf(), runLoop_),
    };
}

// The folder state is handed out by reference, hence the written return type; a lambda without it
// would return a copy by value. The caller sees the live state, which changes with the next folder
// refresh.
HelperFolderApprovalHooks DockViewModel::helperFolderApprovalHooks() {
    return HelperFolderApprovalHooks{
        .folderCompare = [this]() -> const SessionFoldersState& { return folders_.state(); },
        .sessionDocumentFolderPath = [this] { return folders_.sessionDocumentFolderPath(); },
        .folderAccessChanged = [this] { folders_.noteFolderAccessChanged(); },
    };
}

// These are the pieces of the start, and launch_ decides when each runs. With no automatic poll
// interval, the first reads and the plate protocol poll are left out, but the wired link sample is
// still taken and startPolling() is still called.
LaunchSteps DockViewModel::launchSteps() {
    return LaunchSteps{
        .startDeviceServices =
            [this] {
                // Only the primary strip runs the helper server, so two strips do not both start
                // one. A second strip starts it later if it takes over the primary role.
                if (role_ == DockViewModelRole::primary) {
                    helperService_.startHelperServer();
                }
            },
        .startReads =
            [this] {
                if (polling_.automaticPollInterval()) {
                    sessions_.startOpenSessionRefresh(true);
                    camera_.refreshLiveSettings();
                    folders_.refreshSessionFolders(true);
                }
            },
        .isReadingCameraSettings = [this] { return camera_.state().isRefreshingLiveSettings; },
        .isReadingSessionFolders = [this] { return folders_.state().isRefreshingSessionFolders; },
        .dataWriteProblem = [this] { return storage_.rootWriteProblem(); },
        // The primary strip says it; the files are the same for both.
        .unreadableData = [this]() -> std::optional<std::string> {
            if (role_ != DockViewModelRole::primary || storage_.unreadableAtStart().empty()) {
                return std::nullopt;
            }
            return couldNotReadStoredFilesText(storage_.unreadableAtStart(), storage_.rootURL());
        },
        .startPolling =
            [this] {
                camera_.recordWiredLinkSample();
                if (polling_.automaticPollInterval()) {
                    captureModes_.pollPlateProtocol();
                }
                polling_.startPolling();
            },
    };
}

CallSheetContactsHooks DockViewModel::callSheetContactsHooks() {
    // Both hooks derive their key from the same pair of file scope and selected Set. The key that
    // came with a file list can therefore be compared with the current key to learn whether the
    // list still belongs to what is shown. The lambda is captured by value in both hooks, because
    // this local is gone once the function returns.
    auto shownScope = [this] {
        return std::pair{settings_.state().orvoSettings.referenceFileScope,
                         sets_.selectedSetSlot()};
    };
    return CallSheetContactsHooks{
        .callSheetFiles =
            [this, shownScope] {
                const auto [scope, setSlot] = shownScope();
                return CallSheetFileList{.scopeKey = libraryScopeKey(scope, setSlot),
                                         .files = references_.callSheetFileURLs()};
            },
        .currentScopeKey =
            [shownScope] {
                const auto [scope, setSlot] = shownScope();
                return libraryScopeKey(scope, setSlot);
            },
    };
}

// Gives the Set controller what it needs from the Lock, the libraries, the camera, the folders and
// the recall when a Set is picked, removed or recalled. The two questions about saved camera
// settings differ in reach: one counts the current session alone, the other any session.
SetsHooks DockViewModel::setsHooks() {
    return SetsHooks{
        .hasSavedCameraSettings =
            [this](int setSlot) {
                // Both the Set and the session must match. A preset saved for Set 2 under another
                // session makes this answer false, while the hook for any session answers true for
                // the same preset.
                const auto& presets = lock_.presets();
                return std::any_of(presets.begin(), presets.end(), [&](const auto& entry) {
                    return entry.second.setSlot == setSlot &&
                           lock_.isPresetInCurrentSession(entry.second);
                });
            },
        .hasSavedCameraSettingsInAnySession =
            [this](int setSlot) {
                const auto& presets = lock_.presets();
                return std::any_of(presets.begin(), presets.end(), [setSlot](const auto& entry) {
                    return entry.second.setSlot == setSlot;
                });
            },
        .forgetSavedCameraSettings =
            [this](int setSlot) {
                // The saved settings are written only when eraseSavedSettings reports that it
                // changed something, so a Set that had none causes no needless write and no
                // notification to the other strip.
                if (lock_.eraseSavedSettings({setSlot})) {
                    lock_.writeSavedSettings();
                }
            },
        .reloadSelectedSetStores = [this] { reloadSelectedSetStores(); },
        .removeSetLibraryCollections =
            [this](int setSlot) { removeSetLibraryCollections(setSlot); },
        .refreshActiveCameraForSelectedSet =
            [this] { camera_.refreshActiveCameraForSelectedSet(); },
        .onSetSelected = [this] { resyncSessionFolders(); },
        .requestSetRecall = [this](int setSlot) { recall_.requestSetRecall(setSlot); },
    };
}

// Lets the session controller start and stop what depends on a session without knowing the
// controllers that do it. Two of the hooks ask about polling and are not interchangeable: the
// lifecycle can be active while automatic polling is off.
SessionBindingHooks DockViewModel::sessionBindingHooks() {
    return SessionBindingHooks{
        .isPolling =
            [this] {
                // Both conditions are needed: an active lifecycle without an interval means that
                // nothing is polled automatically.
                return polling_.isPollingLifecycleActive() &&
                       polling_.automaticPollInterval().has_value();
            },
        .isPollingLifecycleActive = [this] { return polling_.isPollingLifecycleActive(); },
        .isRefreshingLiveSettings = [this] { return camera_.state().isRefreshingLiveSettings; },
        .startPolling = [this] { polling_.startPolling(); },
        .hasCameraAssignment =
            [this](int workspace) { return camera_.state().assignments.contains(workspace); },
        .releaseCamera = [this](int workspace) { releaseCamera(workspace); },
        .refreshCameraList = [this](
                                 const CaptureOneSessionDescriptor& session,
                                 int workspace) { camera_.refreshCameraList(session, workspace); },
        .forgetCameraValues = [this](int workspace) { camera_.forgetCachedValues(workspace); },
        .onOwnSessionChanged =
            [this] {
                // Work still under way for the old session is ended first: the live refresh is
                // invalidated and the Lock's retry and capture check are dropped. Were the live
                // values cleared before that, a late result could fill them again with readings
                // from the session that went. The saved preset is looked up afterwards, against
                // the new session.
                camera_.invalidateLiveRefresh();
                lock_.cancelLockWatchdogRetry();
                lock_.resetLockCaptureVerification();
                camera_.clearLiveSettings();
                lock_.refreshSavedPreset();
                // The Watch readouts described the session that went.
                helperWatch_.clear();
            },
        .refreshAfterSessionChange = [this] { refreshAfterSessionChange(); },
        .onSessionWorkflowModeChanged =
            [this] {
                camera_.checkCamera();
                camera_.refreshLiveSettings();
            },
        .updateFolderConfigForAssignedSession =
            [this] { return folders_.updateFolderConfigForAssignedSession(); },
        .refreshSessionFolders = [this] { resyncSessionFolders(); },
        .onOpenSessionsChanged =
            [this](const std::vector<CaptureOneSessionDescriptor>& sessions) {
                folders_.setOpenCaptureOneSessions(sessions);
            },
    };
}

// The camera controller gets its view of sessions, Sets and the Lock here. It is built before
// lock_ and cameraSettings_ in the constructor's list, and both of those take it by reference, so
// these callbacks are its way back to them.
CameraSteps DockViewModel::cameraSteps() {
    return CameraSteps{
        .workspaceNumber = [this] { return workspaceNumber(); },
        .selectedSetSlot = [this] { return sets_.selectedSetSlot(); },
        .selectedSetWorkspace = [this] { return sets_.selectedSetWorkspace(); },
        .sessionDescriptor =
            [this](int workspace) { return sessions_.sessionDescriptor(workspace); },
        .sessionUnavailableMessage = [this] { return sessions_.sessionUnavailableMessage(); },
        .resetLockTracking =
            [this] {
                // The pending retry and the capture check both belong to the camera that was being
                // corrected, so they are dropped together. onOwnSessionChanged in
                // sessionBindingHooks() makes the same two calls and has to stay in step.
                lock_.cancelLockWatchdogRetry();
                lock_.resetLockCaptureVerification();
            },
        .assignedSession = [this](int workspace) -> std::optional<CaptureOneSessionDescriptor> {
            const auto& assignments = sessions_.state().sessionAssignments;
            const auto found = assignments.find(workspace);
            // A workspace with no binding is an ordinary case and gives nullopt. The lookup uses
            // find because the assignments are read through a const reference, where the subscript
            // operator of a map, which inserts missing keys, is not available.
            if (found == assignments.end()) {
                return std::nullopt;
            }
            return found->second.sessionDescriptor();
        },
        .refreshSavedPreset = [this] { lock_.refreshSavedPreset(); },
        .hasSavedPreset = [this] { return lock_.state().savedPreset.has_value(); },
        .savedPresetCameraID = [this]() -> std::optional<std::string> {
            const auto& saved = lock_.state().savedPreset;
            // A saved preset without a usable camera ID gives the same nullopt as no preset at
            // all. A caller that must tell the two apart has to ask hasSavedPreset as well.
            return saved ? trimmedNonEmpty(saved->cameraID) : std::nullopt;
        },
        .isLockEnabledForCurrentSet = [this] { return lock_.isLockEnabledForCurrentSet(); },
        .lockedCameraMissingPastGrace =
            [this](const std::optional<CameraAssignment>& assignment,
                   const std::vector<CameraDescriptor>& cameras, Date now) {
                return lock_.lockedCameraMissingPastGrace(assignment, cameras, now);
            },
        .restartLockWatch = [this] { lock_.restartLockWatch(); },
        .lockCorrectionTarget =
            [this](bool missing) { return lock_.lockCorrectionTarget(missing); },
        .setSlotLabel = [this](int setSlot) { return sets_.setSlotLabel(setSlot); },
        .isAnyLockEnabled = [this] { return lock_.isAnyLockEnabled(); },
        .savedTarget = [this]() -> std::optional<CameraSettings> {
            // Copies the exposure values and the lens out of the saved preset, so the result stays
            // valid when refreshSavedPreset() replaces the preset. The camera ID is not part of
            // it; savedPresetCameraID gives that separately.
            const auto& saved = lock_.state().savedPreset;
            if (!saved) {
                return std::nullopt;
            }
            return CameraSettings{.iso = saved->iso,
                                  .shutter = saved->shutter,
                                  .aperture = saved->aperture,
                                  .lens = saved->lens};
        },
        .scheduleLockWatchdogRetry = [this] { lock_.scheduleLockWatchdogRetry(); },
        .cancelLockWatchdogRetry = [this] { lock_.cancelLockWatchdogRetry(); },
        .forgetLastLockApply = [this] { lock_.forgetLastLockApply(); },
        .restoreLockTarget = [this](bool force) { return lock_.restoreLockTarget(force); },
        .adoptOfflineSavedSettings =
            [this](const std::string& cameraKey) {
                // The camera controller names no Set here, so the one selected at the moment of
                // the call is used. The hook of the same name in cameraAssignmentSteps() takes the
                // Set from its caller instead, which allows a Set other than the selected one.
                lock_.adoptOfflineSavedSettings(cameraKey, sets_.selectedSetSlot());
            },
        .workspaceSlotForSet = [this](int setSlot) { return sets_.workspaceSlot(setSlot); },
        .assignedSessionWorkspaces =
            [this] {
                // The workspace numbers are copied into a list of their own, so the caller can
                // change the bindings while it walks through them without invalidating its
                // iteration.
                std::vector<int> workspaces;
                for (const auto& [workspace, assignment] : sessions_.state().sessionAssignments) {
                    workspaces.push_back(static_cast<int>(workspace));
                }
                return workspaces;
            },
        .startQueuedSettingsApply =
            [this](const std::string& cameraKey, const std::optional<std::string>& name) {
                cameraSettings_.startQueuedSettingsApply(cameraKey, name);
            },
    };
}

// Assigning a camera needs the session of a workspace and the saved settings of a Set, which may
// differ from the selected one; that is why the slot is passed through to
// adoptOfflineSavedSettings() here.
CameraAssignmentSteps DockViewModel::cameraAssignmentSteps() {
    return CameraAssignmentSteps{
        .hasSessionAssignment =
            [this](int workspace) {
                return sessions_.state().sessionAssignments.contains(workspace);
            },
        .sessionDescriptor =
            [this](int workspace) { return sessions_.sessionDescriptor(workspace); },
        .selectedSetSlot = [this] { return sets_.selectedSetSlot(); },
        .adoptOfflineSavedSettings =
            [this](const std::string& cameraKey, int setSlot) {
                lock_.adoptOfflineSavedSettings(cameraKey, setSlot);
            },
        .refreshSavedPreset = [this] { lock_.refreshSavedPreset(); },
    };
}

// The Lock can watch Sets in both workspaces, so several of these callbacks take a Set or a
// workspace as argument instead of assuming the selected one. The answers are looked up at each
// call and reflect the bindings of that moment.
LockSteps DockViewModel::lockSteps() {
    return LockSteps{
        .selectedSetSlot = [this] { return sets_.selectedSetSlot(); },
        .boundSessionIdentity = [this](int setSlot) -> std::optional<std::string> {
            // The way goes from the Set to its workspace, from there to the session bound to it,
            // and then to that session's identity key. If Set 3 is listed in workspace 2 and a
            // session is bound there, its key is returned. A Set listed in no workspace and a
            // workspace without a session both give nullopt. assignedSessionIdentity below starts
            // at the workspace and skips the first step.
            if (auto workspace = sets_.workspaceSlot(setSlot)) {
                const auto& assignments = sessions_.state().sessionAssignments;
                if (auto assignment = assignments.find(*workspace);
                    assignment != assignments.end()) {
                    return assignment->second.sessionDescriptor().identityKey();
                }
            }
            return std::nullopt;
        },
        .changeSettings =
            [this](const std::function<void(OrvoSettings&)>& change) {
                // This changes the settings without storing them. The Lock has to call
                // persistSettings, a separate step below, and that one hands the result of the
                // write back so the Lock can act on a failure.
                settings_.modifySettings(change);
            },
        .workspaceOfSet = [this](int setSlot) { return workspaceOfSet(setSlot); },
        .setSlotLabel = [this](int setSlot) { return sets_.setSlotLabel(setSlot); },
        .readCameraSettings =
            [this](const std::string& documentID) { return readCameraSettings(documentID); },
        .persistSettings = [this] { return settings_.persistSettings(); },
        .startPolling = [this] { polling_.startPolling(); },
        .workspaceNumber = [this] { return workspaceNumber(); },
        .selectedSetWorkspace = [this] { return sets_.selectedSetWorkspace(); },
        .selectedSetSlotForWorkspace =
            [this](int workspace) { return sets_.selectedSetSlot(workspace); },
        .sessionDescriptor =
            [this](int workspace) { return sessions_.sessionDescriptor(workspace); },
        .assignedSessionIdentity = [this](int workspace) -> std::optional<std::string> {
            const auto& assignments = sessions_.state().sessionAssignments;
            const auto found = assignments.find(workspace);
            if (found == assignments.end()) {
                return std::nullopt;
            }
            return found->second.sessionDescriptor().identityKey();
        },
    };
}

// Polling drives the other controllers through these callbacks: the camera, the Locks and the
// plate protocol while it runs, the timers when it restarts and the services when the strip stops.
// The role is read at each call, because takePrimaryRole can change it.
PollingSteps DockViewModel::pollingSteps() {
    return PollingSteps{
        .isPrimary = [this] { return role_ == DockViewModelRole::primary; },
        .workspaceNumber = [this] { return workspaceNumber(); },
        .hasSessionAssigned =
            [this](int workspace) {
                return sessions_.state().sessionAssignments.contains(workspace);
            },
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
        .pollPlateProtocol = [this] { captureModes_.pollPlateProtocol(); },
        .stopLock = [this] { lock_.cancelLockWatchdogRetry(); },
        .restartSessionTimers =
            [this] {
                // The folder, open session and moodboard album timers restarted here are the ones
                // stopStripServices stops. A timer added to one of the two lists belongs in the
                // other as well, or it would go on after the strip has stopped.
                folders_.restartFolderRefreshTimer();
                sessions_.restartOpenSessionIdentityTimer();
                contactSheet_.restartMoodboardAlbumWatchTimer();
                references_.prepareSessionExportRecipes();
            },
        .stopStripServices =
            [this] {
                // The start sequence is cancelled first, because a step of it still to come could
                // otherwise start polling or the helper server after they were stopped here. The
                // server is stopped by the primary strip alone, which is the one that started it.
                launch_.cancel();
                sessions_.stopOpenSessionIdentityTimer();
                folders_.stopFolderRefreshTimer();
                contactSheet_.stopMoodboardAlbumWatchTimer();
                if (role_ == DockViewModelRole::primary) {
                    helperService_.stopHelperServer();
                }
            },
        .refreshOpenSessions = [this] { sessions_.startOpenSessionRefresh(true); },
        .takePrimaryRole =
            [this] {
                // Any strip that is not the second window gets false and nothing changes, so a
                // repeated call after a successful takeover neither writes the settings nor starts
                // the server a second time.
                if (role_ != DockViewModelRole::secondaryWindow) {
                    return false;
                }
                role_ = DockViewModelRole::primary;
                // No user action asked for this write, so its outcome goes to the automatic saves.
                // The takeover does not depend on it: if the write fails, the standing failure is
                // raised, and the strip still becomes primary and starts the server.
                context_.automaticSaves().saved(
                    storage_.writeSettings(settings_.state().orvoSettings));
                helperService_.startHelperServer();
                return true;
            },
    };
}

// The adjust controller reads Set names, label style and sessions through these callbacks and also
// learns whether a capture mode is running. It keeps no copies, so a renamed Set or a changed
// label style shows at its next question.
AdjustSteps DockViewModel::adjustSteps() {
    return AdjustSteps{
        .selectedSetSlot = [this] { return sets_.selectedSetSlot(); },
        .workspaceNumber = [this] { return workspaceNumber(); },
        .workspaceListingSet = [this](int setSlot) { return sets_.workspaceSlot(setSlot); },
        .sessionDescriptor =
            [this](int workspace) { return sessions_.sessionDescriptor(workspace); },
        .sessionUnavailableMessage = [this] { return sessions_.sessionUnavailableMessage(); },
        .isCaptureModeRunning =
            [this] {
                // Either flag is enough. A plate protocol counts as a running capture mode even
                // when no workflow is running.
                const auto& modes = captureModes_.state();
                return modes.workflowRunning || modes.plateProtocolActive;
            },
        .slotLabelStyle = [this] { return settings_.state().orvoSettings.slotLabelStyle; },
        .setName = [this](int setSlot) -> std::string {
            // A Set without a name gives an empty string, not an error, so the caller has to
            // choose its own label for that case.
            const auto& names = setTexts_.state().setNames;
            const auto found = names.find(setSlot);
            return found == names.end() ? std::string() : found->second;
        },
    };
}

// A recall reaches the Sets, sessions, folders and adjust state through here, and
// resetWorkspaceRecords gives it the full reset defined below. runAsOneEdit passes the work on to
// presets_, so the changes of one recall are handled there as a single edit.
RecallSteps DockViewModel::recallSteps() {
    return RecallSteps{
        .selectedSetSlot = [this] { return sets_.selectedSetSlot(); },
        .selectedSetWorkspace = [this] { return sets_.selectedSetWorkspace(); },
        .sessionDescriptor =
            [this](int workspace) { return sessions_.sessionDescriptor(workspace); },
        .setSlotLabel = [this](int setSlot) { return sets_.setSlotLabel(setSlot); },
        .captureOneAdjustState = [this]() -> const CaptureOneAdjustState& {
            return adjust_.state().captureOneAdjustState;
        },
        .resetWorkspaceRecords = [this] { resetWorkspaceRecords(); },
        .refreshSessionFolders = [this] { folders_.refreshSessionFolders(true); },
        .runAsOneEdit =
            [this](KeptRootEdit edit, const std::function<void()>& run) {
                return presets_.runAsOneEdit(edit, run);
            },
    };
}

// Supplies the folder controller with the session, the selected Set and the polling state it
// depends on. The grants are passed as a pointer to helperFolderGrants_, which this view model
// owns, so the folder controller must not use it beyond the view model's life.
SessionFoldersHooks DockViewModel::sessionFoldersHooks() {
    return SessionFoldersHooks{
        .hasAssignedSession = [this] { return sessions_.currentSessionAssignment().has_value(); },
        .currentSessionDescriptor = [this] { return sessions_.currentSessionDescriptor(); },
        .selectedSetSlot = [this] { return sets_.selectedSetSlot(); },
        .isAnyLockEnabled = [this] { return lock_.isAnyLockEnabled(); },
        .isPrimary = [this] { return role_ == DockViewModelRole::primary; },
        .isPollingLifecycleActive = [this] { return polling_.isPollingLifecycleActive(); },
        .folderRefreshCadence =
            [this] { return settings_.state().orvoSettings.folderRefreshCadence; },
        .storeFolderRefreshCadence =
            [this](FolderRefreshCadence cadence) {
                // The change is made in memory and then written. The result of the write is not
                // read here; if it fails and no message says so, the review posted by
                // observeStore() raises the standing failure.
                settings_.modifySettings(
                    [cadence](OrvoSettings& settings) { settings.folderRefreshCadence = cadence; });
                settings_.persistSettings();
            },
        // The cameras take no alias from the session name yet.
        .setCameraAliasSessionName = {},
        .updateWatchFolderReadouts =
            [this](const std::vector<std::string>& selectPaths,
                   const CaptureOneSessionDescriptor& session, const SelectFilter& filter) {
                // The session summary is read from folders_ at the moment of the call and not
                // passed in with the other values, so folders_ must have stored its new summary
                // before it calls this hook. Otherwise the Watch would get new paths with the old
                // summary.
                helperWatch_.updateWatchFolderReadouts(selectPaths, session, filter,
                                                       folders_.state().sessionSummary);
            },
        .helperFolderAccess = &helperFolderGrants_,
    };
}

WorkspacePresetsHooks DockViewModel::presetsHooks() {
    return WorkspacePresetsHooks{
        .reloadSelectedSetStores = [this] { reloadSelectedSetStores(); },
        .replaceSetLibraryCollections =
            [this](const std::set<int>& replacedSetSlots,
                   const std::optional<std::filesystem::path>& snapshotFolder,
                   const std::vector<std::pair<int, int>>& sourceAndTargetSetSlots)
            -> std::expected<void, std::string> {
            // The Sets to be replaced are emptied first, even when there is no snapshot folder. A
            // preset without library files therefore leaves these Sets with empty libraries
            // instead of the collections they had before.
            for (int slot : replacedSetSlots) {
                removeSetLibraryCollections(slot);
            }
            // A default-constructed expected with a void value holds success, so a load without a
            // snapshot or without Set pairs returns success.
            std::expected<void, std::string> outcome;
            if (!snapshotFolder) {
                return outcome;
            }
            for (const auto& [source, target] : sourceAndTargetSetSlots) {
                // Both restore calls in the braces run before the loop body looks at either
                // result, so a failed reference library does not keep the contact sheet from being
                // restored. The calls take the target Set before the source, the reverse of the
                // order in the pair.
                for (auto restored :
                     {references_.restoreSetCollections(*snapshotFolder, target, source),
                      contactSheet_.restoreSetCollection(*snapshotFolder, target, source)}) {
                    // The first error is kept and later ones are passed over, while the restoring
                    // goes on. For the pairs 1 to 3 and 2 to 4, a failure for target 3 followed by
                    // another for target 4 returns the one for 3, after four restore calls in all.
                    if (!restored && outcome) {
                        outcome = restored;
                    }
                }
            }
            return outcome;
        },
        .refreshAfterLoad =
            [this] {
                polling_.startPolling();
                refreshWorkspaceFromCaptureOne();
            },
    };
}

// references_ keeps the call sheet files and callSheetContacts_ works with the contacts in them,
// so added, removed and reloaded files are reported from one to the other here;
// callSheetContactsHooks() leads the opposite way. A changed file scope also reloads the
// moodboard, which belongs to contactSheet_ and would otherwise go on showing the old scope.
ReferenceLibraryHooks DockViewModel::referencesHooks() {
    return ReferenceLibraryHooks{
        .settings = [this]() -> const OrvoSettings& { return settings_.state().orvoSettings; },
        .storeReferenceFileScope =
            [this](ReferenceFileScope scope) {
                settings_.modifySettings(
                    [scope](OrvoSettings& settings) { settings.referenceFileScope = scope; });
                settings_.persistSettings();
            },
        .selectedSetSlot = [this] { return sets_.selectedSetSlot(); },
        .selectedSetWorkspace = [this] { return sets_.selectedSetWorkspace(); },
        .sessionDescriptor =
            [this](int workspace) { return sessions_.sessionDescriptor(workspace); },
        .currentSessionAssignment = [this] { return sessions_.currentSessionAssignment(); },
        .sessionUnavailableMessage = [this] { return sessions_.sessionUnavailableMessage(); },
        .referenceFileScopeChanged = [this] { contactSheet_.reloadMoodboard(); },
        .callSheetListReloaded = [this] { callSheetContacts_.callSheetListReloaded(); },
        .callSheetsAdded = [this] { callSheetContacts_.callSheetFilesAdded(true); },
        .callSheetsRemoved = [this] { callSheetContacts_.callSheetFilesRemoved(); },
    };
}

// The contact sheet shares the settings and the selected Set with the reference library, but it
// stores its changes through one general hook that modifies and writes in a single call. It
// therefore needs no persist step of its own, unlike the Lock.
ContactSheetHooks DockViewModel::contactSheetHooks() {
    return ContactSheetHooks{
        .settings = [this]() -> const OrvoSettings& { return settings_.state().orvoSettings; },
        .changeAndPersistSettings =
            [this](const std::function<void(OrvoSettings&)>& change) {
                settings_.modifySettings(change);
                settings_.persistSettings();
            },
        .selectedSetSlot = [this] { return sets_.selectedSetSlot(); },
        .selectedSetWorkspace = [this] { return sets_.selectedSetWorkspace(); },
        .sessionDescriptor =
            [this](int workspace) { return sessions_.sessionDescriptor(workspace); },
        .isPollingLifecycleActive = [this] { return polling_.isPollingLifecycleActive(); },
        .hasCurrentSessionAssignment =
            [this] { return sessions_.currentSessionAssignment().has_value(); },
    };
}

void DockViewModel::reloadReferenceCollections() {
    references_.reloadLibraryLists();
    contactSheet_.reloadMoodboard();
}

// Removes what the two restore calls in presetsHooks() put back for a Set. A new kind of library
// kept by Set has to be added in both places, or a loaded preset would mix its files with those of
// the Set it replaced.
void DockViewModel::removeSetLibraryCollections(int setSlot) {
    references_.removeSetCollections(setSlot);
    contactSheet_.removeSetCollection(setSlot);
}

// The sync comes first so that the refresh reads the folders of the session now assigned. In the
// other order the refresh would still work with the folder state of the previous session or Set.
void DockViewModel::resyncSessionFolders() {
    folders_.syncFolderStateWithSession();
    folders_.refreshSessionFolders(true);
}

// Brings the strip back to two workspaces with one Set each. Texts, folder configuration, light
// tables and adjust states are cleared before the Sets are renumbered, because records kept under
// the old slots would otherwise turn up in the new Sets that reuse the numbers 1 and 2. Camera
// assignments, saved camera settings and the libraries have no step of their own here.
void DockViewModel::resetWorkspaceRecords() {
    setTexts_.clearAll();

    folders_.replaceFolderConfig(FolderConfig{});

    lightTable_.clearStoredTables();

    adjust_.clearStoredStates();

    settings_.modifySettings([](OrvoSettings& settings) {
        settings.selectedSetSlot = 1;
        // Storage slots are unique across both workspaces, while display numbers count within one.
        // Set slot 1 belongs to workspace 1 and slot 2 to workspace 2, and each is shown as number
        // 1 in its own workspace. The selection by session below must name slots listed here.
        settings.sessionSetSlots = {{1, {1}}, {2, {2}}};
        settings.setDisplayNumbersBySession = {{1, {{1, 1}}}, {2, {{2, 1}}}};
        settings.selectedSetSlotBySession = {{1, 1}, {2, 2}};
        // Slots 1 and 2 were just given out, so the next new Set takes 3. A lower number would
        // give two Sets the same storage slot and let them share their records.
        settings.nextSetStorageSlot = 3;
        settings.selectedCameraSlot = 1;
        settings.visibleSetSlotCount = 1;
        settings.visibleCameraSlotCount = 1;
        settings.selectedUtilityPanel = UtilityPanel::captureMode;
        settings.selectedSessionPanel = SessionPanel::folders;
        settings.sessionWorkflowMode = SessionWorkflowMode::single;
        settings.multiWindowEnabled = false;
        // Locks are kept by Set slot. An entry left over for slot 2 would lock the new Set that
        // now has this number, although nobody turned its Lock on.
        settings.lockedSetSlots.clear();
        settings.autoPilotEnabled = false;
    });

    // The bindings are emptied in memory and then written. Without the write, the next load from
    // the store would bring the old sessions back.
    sessions_.replaceSessionAssignments({});
    sessions_.writeSessionAssignments();

    settings_.persistSettings(true, true);
    // Posted after the settings were changed and stored, so an observer that reads them in
    // response finds multi-window off already. The notification names this view model as its
    // sender.
    notificationCenter_.post(std::string(notifications::multiWindowDidChange), this);
}

// Restores in a fixed order: the settings first, then what hangs on the selected Set, then a
// clean-up of Sets and bindings, and finally the reloads that depend on the outcome of that
// clean-up. It runs in the constructor before observeStore(), so the writes it causes do not come
// back as store changes.
void DockViewModel::loadStoredState(std::optional<int> preferredSetSlot) {
    auto settings = SetsController::normalizedSetSettings(settings_.state().orvoSettings, role_,
                                                          preferredSetSlot);
    // A Lock left on by the last run must not start correcting the camera unasked; the second
    // strip keeps what the primary one stored for it.
    if (role_ == DockViewModelRole::primary) {
        settings.lockedSetSlots.clear();
        settings.autoPilotEnabled = false;
    }
    // The light table and the adjust state below are read for the selected Set, so the normalised
    // settings have to be in place before they are loaded. The albums and capture modes take their
    // part from the same normalised copy.
    settings_.restore(settings);
    contactSheet_.restoreWatchedAlbumIDs(settings.moodboardCaptureOneAlbumIDs);

    captureModes_.restore(settings);

    // The Select filter's criteria are for the moment they were chosen; its scope is a
    // preference and stays.
    if (role_ == DockViewModelRole::primary) {
        folders_.updateFolderConfigForAssignedSession();
    }

    lightTable_.reloadLightSettingsTable();
    adjust_.reloadCaptureOneAdjustState();

    settings_.normalizeRestoredWorkspace();
    pruneRestoredAssignments();

    // The table and adjust state read above belong to the Set that was selected before the
    // clean-up. Normalising and pruning may change the selection or the session behind it, so both
    // are read again. The saved preset is looked up here for the first time, against the camera
    // bindings that remain.
    lightTable_.reloadLightSettingsTable();
    adjust_.reloadCaptureOneAdjustState();
    lock_.refreshSavedPreset();
    reloadReferenceCollections();
    captureModes_.reloadModePresets();
    state_.statusMessage = "Starting Lumora...";
}

// Sets up three ways in: shared session state, helper access and the outcome of each write. The
// first two listen to the notification centre and must pick out their own store; the third
// subscribes to the store itself and needs no such test.
void DockViewModel::observeStore() {
    auto weak = weakSelf();
    // The observers keep this reference and not a copy, so the run loop has to outlive them. The
    // root path, in contrast, is copied, so the filter does not touch the view model when a
    // notification arrives.
    auto& runLoop = runLoop_;
    const auto root = storage_.rootURL();
    // Store notifications arrive inside the writer's call; the reloads run after it returned.
    auto isThisStore = [root](const platform::Notification& notification) {
        // The pointer form of any_cast gives null for an object of another type instead of
        // throwing, so foreign notifications under the same name are passed over. A store with a
        // different root folder is ignored as well.
        const auto* object = std::any_cast<std::filesystem::path>(&notification.object);
        return object && *object == root;
    };
    sharedSessionStateObserver_ = notificationCenter_.addObserver(
        std::string(OrvoStorage::sharedSessionStateDidChangeNotification),
        [weak, &runLoop, isThisStore](const platform::Notification& notification) {
            if (!isThisStore(notification)) {
                return;
            }
            const auto file = notification.userInfo.find(std::string(OrvoStorage::changedFileKey));
            // A notification without a file name gives an empty path, which is passed on like any
            // other. The name is copied into the posted work because the notification is lent only
            // for the length of this call.
            std::filesystem::path changed =
                file != notification.userInfo.end() ? file->second : std::string();
            runLoop.post([weak, changed = std::move(changed)] {
                // Whether the polling lifecycle is active is asked when the posted work runs, not
                // when the notification came. A change that arrives while the strip is stopped or
                // stopping is therefore dropped. The helper access observer below has no such
                // condition.
                if (auto self = weak.lock(); self && (*self)->polling_.isPollingLifecycleActive()) {
                    (*self)->takeInStoreChange(changed);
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
    // Told inside each write; looked at once the operation that wrote has said what it says.
    storeWrites_ = storage_.writeOutcomes().subscribe([this, weak, &runLoop] {
        // Runs inside the write itself, because writeTold() has to see each write's serial before
        // the next one is made. It uses this directly, so the subscription in storeWrites_ must
        // not outlive the view model; the posted part goes through the weak pointer.
        context_.automaticSaves().writeTold(storage_);
        // The exchange sets the flag and tells whether it was set already, so a burst of writes
        // posts a single review. Three writes in one operation call writeTold() three times and
        // review() once. The posted work clears the flag before it reviews, so a write made from
        // then on posts a new one.
        if (std::exchange(storeWritesReviewPosted_, true)) {
            return;
        }
        runLoop.post([weak] {
            if (auto self = weak.lock()) {
                (*self)->storeWritesReviewPosted_ = false;
                (*self)->context_.automaticSaves().review((*self)->storage_);
            }
        });
    });
}

// Only workspaces 1 and 2 exist; bindings stored for any other are dropped.
void DockViewModel::pruneRestoredAssignments() {
    // Works on a copy and puts it back only if something was dropped. Comparing the sizes is
    // enough because erase_if only removes: with bindings for 1, 2 and 5, three entries become
    // two, and the shorter list is kept and stored. With 1 and 2 alone, nothing is written.
    auto cameraAssignments = camera_.state().assignments;
    std::erase_if(cameraAssignments,
                  [](const auto& entry) { return entry.first < 1 || entry.first > 2; });
    if (cameraAssignments.size() != camera_.state().assignments.size()) {
        camera_.replaceAssignments(cameraAssignments);
        camera_.saveAssignmentsAutomatically();
    }
    sessions_.pruneRestoredAssignments();
}

// Takes in what the other strip or the phone has stored. Each part is compared with what this
// strip held before, so that refreshes, timers and polling restart only for a real change. It
// reloads from the store and is also handed to helperCommands_ as a hook, so it can run without a
// notification.
void DockViewModel::reloadSharedSessionState() {
    // These are copies made before anything is taken in. The calls below overwrite the state they
    // come from, and the comparisons further down would then find no difference.
    const auto previousInterval = polling_.automaticPollInterval();
    const bool previousLock = lock_.isAnyLockEnabled();
    const auto previousMode = settings_.state().orvoSettings.sessionWorkflowMode;
    const auto previousSession = sessions_.currentSessionAssignment();
    const int previousSelection = sets_.selectedSetSlot();
    const auto previousCadence = settings_.state().orvoSettings.folderRefreshCadence;
    const auto previousAlbums = settings_.state().orvoSettings.moodboardCaptureOneAlbumIDs;
    // The folder choice and select filter have a file of their own.
    if (folders_.takeStoredFolderConfig()) {
        folders_.refreshSessionFolders(true);
    }
    // If the settings report nothing to take in, the assignments, libraries and Set texts below
    // are not reloaded either. The folder configuration is handled before this return because its
    // changes do not show in the settings.
    if (!settings_.takeSharedSessionState()) {
        return;
    }
    // A reference to the state just taken in, so it shows the new values, while the previous ones
    // above are copies.
    const auto& settings = settings_.state().orvoSettings;
    if (settings.folderRefreshCadence != previousCadence) {
        folders_.restartFolderRefreshTimer();
    }
    if (settings.moodboardCaptureOneAlbumIDs != previousAlbums) {
        contactSheet_.restoreWatchedAlbumIDs(settings.moodboardCaptureOneAlbumIDs);
    }

    lock_.reloadCameraSettingsPresets();

    auto cameraAssignments = storage_.loadCameraAssignments();
    // Replaced only when the stored bindings differ, so a change elsewhere in the shared state
    // does not disturb the camera this strip is using.
    if (cameraAssignments != camera_.state().assignments) {
        camera_.replaceAssignments(cameraAssignments);
    }

    auto sessionAssignments = storage_.loadSessionAssignments();
    if (sessionAssignments != sessions_.state().sessionAssignments) {
        sessions_.replaceSessionAssignments(sessionAssignments);
        // A changed binding replaces the whole list, but the refresh follows only if this strip's
        // current session is affected. When just the session of the other workspace changed, the
        // new list is held and the live readings stay as they are. Without a session, the list of
        // open sessions is not asked for.
        if (sessions_.currentSessionAssignment() != previousSession) {
            refreshAfterSessionChange();
            if (sessions_.currentSessionAssignment()) {
                sessions_.startOpenSessionRefresh(true);
            }
        }
    }

    lock_.reloadSavedSettings();
    // The other strip or the phone may have changed a library or a board.
    reloadReferenceCollections();

    // Whatever the Set lists: the other strip and the phone name and annotate Sets of either
    // workspace, and the phone's snapshot is built from this strip's copy.
    setTexts_.reload();

    // Another selected Set means new stores, folders and camera: the folder state is synced before
    // the folders are read, and the active camera is settled before its live settings are read.
    // With the same Set selected, taking in the stored light table is enough and the camera is
    // left alone.
    if (sets_.selectedSetSlot() != previousSelection) {
        reloadSelectedSetStores();
        folders_.syncFolderStateWithSession();
        camera_.refreshActiveCameraForSelectedSet();
        folders_.refreshSessionFolders(true);
        camera_.refreshLiveSettings();
    } else {
        lightTable_.takeInStoredTable();
    }

    // Polling is restarted if the interval, the Lock state or the workflow mode differs from
    // before. An interval that stayed the same does not prevent it: turning on a Lock from the
    // other strip is reason enough.
    if (polling_.automaticPollInterval() == previousInterval &&
        lock_.isAnyLockEnabled() == previousLock &&
        settings_.state().orvoSettings.sessionWorkflowMode == previousMode) {
        return;
    }
    // Posted so that the restart runs after this reload and its caller have finished. The old
    // interval is captured by value, and the new one is read from polling_ when the work runs.
    post([previousInterval](DockViewModel& self) {
        self.polling_.restartPollingAfterSharedChange(previousInterval);
    });
}

// The settings are taken in first, because the service's deviceControl hook reads the permission
// from them. The other way round, the devices would be reloaded under the old permission.
void DockViewModel::reloadHelperAccess() {
    settings_.takeHelperAccess();
    helperService_.reloadDeviceAuthorizations();
}

// The scale is kept in the view state and is not written to the store here, so observers have to
// be told through changes_ to draw at the new size.
void DockViewModel::setDockVisualScale(double scale) {
    state_.dockVisualScale = scale;
    changes_.notifyChanged();
}

// Runs work in a later turn of the run loop, or drops it if the view model has gone by then. The
// locked pointer holds the address of the view model and shows that its destructor has not begun,
// but it does not keep the view model alive. Posted work and destruction therefore have to take
// place on the same thread.
void DockViewModel::post(std::function<void(DockViewModel&)> work) {
    auto weak = weakSelf();
    runLoop_.post([weak, work = std::move(work)] {
        if (auto self = weak.lock()) {
            work(**self);
        }
    });
}

// Capture modes ask here whether a preset load or a Set recall is under way and which camera and
// document they would work with. captureModes_ is built before camera_, lock_ and recall_ in the
// constructor's list, so it reaches them through these callbacks.
CaptureModesSteps DockViewModel::captureModesSteps() {
    return CaptureModesSteps{
        .isLoadingCameraSettingsPreset =
            [this] { return lock_.state().isLoadingCameraSettingsPreset; },
        .isSetRecallRunning = [this] { return recall_.isSetRecallRunning(); },
        .resetLiveStateWithoutSession = [this] { return camera_.resetLiveStateWithoutSession(); },
        .sessionUnavailableMessage = [this] { return sessions_.sessionUnavailableMessage(); },
        .hasCamera =
            [this] {
                // Either one is enough: a camera assigned to the workspace counts even when it is
                // not connected, and a live camera counts even without an assignment.
                return camera_.currentCameraAssignment().has_value() ||
                       camera_.state().liveCamera.has_value();
            },
        .currentDocumentID = [this]() -> std::optional<std::string> {
            // The document is that of the selected Set's workspace, which need not be the
            // workspace of this strip's role. The session ID serves as the document ID, and no
            // session gives nullopt.
            const auto session = sessions_.sessionDescriptor(sets_.selectedSetWorkspace());
            return session ? std::optional(session->sessionID) : std::nullopt;
        },
        .captureOneIdentifierForCurrentCamera =
            [this] { return camera_.captureOneIdentifierForCurrentCamera(); },
        .refreshLiveSettings = [this] { camera_.refreshLiveSettings(); },
        .invalidateLiveRefresh = [this] { camera_.invalidateLiveRefresh(); },
    };
}

}  // namespace lumora
