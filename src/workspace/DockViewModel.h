#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "folders/FolderScanner.h"
#include "platform/NotificationCenter.h"
#include "platform/Observable.h"
#include "platform/RunLoop.h"
#include "references/ReferenceThumbnailServices.h"
#include "workspace/DockViewModelRole.h"
#include "workspace/DockViewModelServices.h"
#include "workspace/StatusKind.h"
#include "workspace/StripBackgroundExecutor.h"
#include "workspace/WorkspaceBusyOwners.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/WorkspaceProcessState.h"
#include "workspace/adjust/AdjustController.h"
#include "workspace/camera/CameraAssignmentActions.h"
#include "workspace/camera/CameraController.h"
#include "workspace/camera/CameraSettingsController.h"
#include "workspace/camera/SetCameraCommands.h"
#include "workspace/capturemodes/CaptureModesController.h"
#include "workspace/folders/SessionFoldersController.h"
#include "workspace/launch/LaunchController.h"
#include "workspace/lighttable/LightTableController.h"
#include "workspace/lock/LockController.h"
#include "workspace/lock/NamedCameraPresetActions.h"
#include "workspace/mobile/HelperCommandDispatcher.h"
#include "workspace/mobile/HelperFolderApprovalController.h"
#include "workspace/mobile/HelperFolderGrants.h"
#include "workspace/mobile/HelperRecordBuilder.h"
#include "workspace/mobile/HelperServiceController.h"
#include "workspace/mobile/HelperWatchFolders.h"
#include "workspace/polling/PollingController.h"
#include "workspace/preferences/PreferencesController.h"
#include "workspace/presets/WorkspacePresetsController.h"
#include "workspace/recall/RecallController.h"
#include "workspace/references/CallSheetContactsController.h"
#include "workspace/references/ContactSheetController.h"
#include "workspace/references/ReferenceLibraryController.h"
#include "workspace/scripter/ScripterController.h"
#include "workspace/sessions/SessionBindingController.h"
#include "workspace/sets/SetTextsController.h"
#include "workspace/sets/SetsController.h"
#include "workspace/settings/SettingsController.h"

namespace lumora {

// The published state of the strip itself: the status line every feature writes through its
// context (the text, and what kind of text its writer says it is), and the scale the window draws
// the strip at. Each feature's own state is on its
// controller; the views read it there and redraw when the view model's change signal fires.
struct DockViewModelState {
    std::string statusMessage = "Ready";
    StatusStamp statusStamp;
    double dockVisualScale = 1.0;
};

// The view model of one strip window and the composition root of its feature controllers: it
// builds them on one WorkspaceContext and wires their reactions (the *Hooks and *Steps functions
// and the follow-ups in DockViewModel*.cpp). Main thread only: work that waits on Capture One
// runs on the executor and comes back through the run loop.
class DockViewModel {
public:
    // Limits.
    static constexpr int maxSetSlots = 10;
    static constexpr int maxSessionWorkspaces = 2;
    static constexpr int maxSetStorageSlots = 100;

    // Tuning intervals, seconds.
    static constexpr double openSessionIdentityPollInterval = 5;

    // Reads the stored workspace back and subscribes to the store's changes; never calls
    // Capture One and starts no timer.
    DockViewModel(DockViewModelServices services, DockViewModelRole role,
                  std::optional<int> preferredSetSlot = std::nullopt);
    ~DockViewModel();
    DockViewModel(const DockViewModel&) = delete;
    DockViewModel& operator=(const DockViewModel&) = delete;

    DockViewModelRole instanceRole() const { return role_; }
    int workspaceNumber() const { return lumora::workspaceNumber(role_); }
    const DockViewModelState& state() const { return state_; }
    platform::Observable& changes() { return changes_; }
    // From a workspace number to that workspace's view model, set by the application shell.
    std::function<DockViewModel*(int)> helperProfileWorkspaceProvider;

    // The window's write (published at once; nothing is stored), announced even when the
    // value stays.
    void setDockVisualScale(double scale);

    SettingsController& settings() { return settings_; }
    const SettingsController& settings() const { return settings_; }
    LightTableController& lightTable() { return lightTable_; }
    const LightTableController& lightTable() const { return lightTable_; }
    LaunchController& launch() { return launch_; }
    const LaunchController& launch() const { return launch_; }
    PreferencesController& preferences() { return preferences_; }
    SessionBindingController& sessions() { return sessions_; }
    const SessionBindingController& sessions() const { return sessions_; }
    SetsController& sets() { return sets_; }
    const SetsController& sets() const { return sets_; }
    SetTextsController& setTexts() { return setTexts_; }
    const SetTextsController& setTexts() const { return setTexts_; }
    HelperServiceController& helperService() { return helperService_; }
    // The devices' folder grants as this strip reads them.
    HelperFolderGrants& helperFolderGrants() { return helperFolderGrants_; }
    const HelperServiceController& helperService() const { return helperService_; }
    // The devices' folder approval and the folder state they receive.
    HelperFolderApprovalController& helperFolderApproval() { return helperFolderApproval_; }
    const HelperFolderApprovalController& helperFolderApproval() const {
        return helperFolderApproval_;
    }
    CameraController& camera() { return camera_; }
    const CameraController& camera() const { return camera_; }
    PollingController& polling() { return polling_; }
    const PollingController& polling() const { return polling_; }
    LockController& lock() { return lock_; }
    const LockController& lock() const { return lock_; }
    CameraAssignmentActions& cameraAssignments() { return cameraAssignments_; }
    RecallController& recall() { return recall_; }
    const RecallController& recall() const { return recall_; }
    SessionFoldersController& folders() { return folders_; }
    const SessionFoldersController& folders() const { return folders_; }
    WorkspacePresetsController& presets() { return presets_; }
    CaptureModesController& captureModes() { return captureModes_; }
    const CaptureModesController& captureModes() const { return captureModes_; }
    AdjustController& adjust() { return adjust_; }
    const AdjustController& adjust() const { return adjust_; }
    ReferenceLibraryController& references() { return references_; }
    const ReferenceLibraryController& references() const { return references_; }
    ContactSheetController& contactSheet() { return contactSheet_; }
    const ContactSheetController& contactSheet() const { return contactSheet_; }
    CallSheetContactsController& callSheetContacts() { return callSheetContacts_; }
    const CallSheetContactsController& callSheetContacts() const { return callSheetContacts_; }
    CameraSettingsController& cameraSettings() { return cameraSettings_; }
    const CameraSettingsController& cameraSettings() const { return cameraSettings_; }
    SetCameraCommands& setCameraCommands() { return setCameraCommands_; }
    NamedCameraPresetActions& cameraPresets() { return cameraPresets_; }
    const NamedCameraPresetActions& cameraPresets() const { return cameraPresets_; }
    // The Scripter's slots and presets, shared with the other strip and the mobile helper.
    ScripterController& scripter() { return scripter_; }
    // The mobile helper's records of this strip (snapshot, camera state, replies) and the
    // Watch's folder readouts they carry.
    HelperRecordBuilder& helperRecords() { return helperRecords_; }
    HelperWatchFolders& helperWatch() { return helperWatch_; }
    const HelperWatchFolders& helperWatch() const { return helperWatch_; }
    // The file thumbnails shared by the views and the mobile previews.
    const ReferenceThumbnailServices& referenceThumbnails() const { return referenceThumbnails_; }

    // The mobile helper's requests, turned into this strip's operations.
    HelperCommandDispatcher& helperCommands() { return helperCommands_; }
    // Where the strip's views ask their own questions (a confirmation before a removal).
    platform::Prompter& prompter() { return services_.prompter; }
    // Where the strip asks for a folder or a file.
    platform::FileChooser& fileChooser() { return services_.fileChooser; }
    // The desktop: running applications, opening files, revealing them in the file manager.
    platform::Workspace& systemWorkspace() { return services_.workspace; }
    // The folder the strip's files are stored in.
    const std::filesystem::path& storageRoot() const;

private:
    using Weak = std::weak_ptr<DockViewModel*>;

    Weak weakSelf() const { return lifeline_; }
    // Runs on the main run loop while this view model lives.
    void post(std::function<void(DockViewModel&)> work);

    // Construction steps.
    void loadStoredState(std::optional<int> preferredSetSlot);
    void observeStore();
    // What another strip or the mobile helper wrote to the shared files, taken in while this
    // strip polls.
    void reloadSharedSessionState();
    // One announced write: a Set text file or a light table is read again alone, anything else
    // (or an announcement that names no file) reloads the shared state.
    void takeInStoreChange(const std::filesystem::path& file);
    void reloadHelperAccess();
    // The refreshes after this strip's session changed, or after a preset replaced it.
    void refreshAfterSessionChange();
    void refreshWorkspaceFromCaptureOne();
    // The selected Set's stores reread: saved camera settings, light table, adjustments.
    void reloadSelectedSetStores();
    void pruneRestoredAssignments();

    // Wiring of the controllers.
    LaunchSteps launchSteps();
    HelperServiceHooks helperServiceHooks(std::function<std::optional<std::string>()> computerName);
    HelperFolderApprovalHooks helperFolderApprovalHooks();
    SetsHooks setsHooks();
    SessionBindingHooks sessionBindingHooks();
    CameraSteps cameraSteps();
    PollingSteps pollingSteps();
    LockSteps lockSteps();
    CameraAssignmentSteps cameraAssignmentSteps();
    RecallSteps recallSteps();
    AdjustSteps adjustSteps();
    SessionFoldersHooks sessionFoldersHooks();
    WorkspacePresetsHooks presetsHooks();
    // The reference libraries and the contact sheet: what they read of the strip, and the
    // reloads, timers and preset steps that reach them.
    ReferenceLibraryHooks referencesHooks();
    ContactSheetHooks contactSheetHooks();
    void reloadReferenceCollections();
    void removeSetLibraryCollections(int setSlot);
    CallSheetContactsHooks callSheetContactsHooks();
    CaptureModesSteps captureModesSteps();
    CameraSettingsSteps cameraSettingsSteps();
    SetCameraCommandSteps setCameraCommandSteps();
    NamedCameraPresetSteps cameraPresetSteps();
    // The Set's workspace, else this strip's own.
    int workspaceOfSet(int setSlot) const;
    // The values Save and the per-Set commands store: the slower standard read with the lens,
    // waiting for Capture One's answer.
    std::optional<CameraSettings> readCameraSettings(const std::string& documentID);
    // The session or the Set the folders read changed: the folder state follows, then a scan.
    void resyncSessionFolders();
    // Drops the workspace's camera and the Locks of its Sets.
    void releaseCamera(int workspace);
    // Clear's part outside the cameras, the Lock and the polling.
    void resetWorkspaceRecords();

    DockViewModelServices services_;
    OrvoStorage& storage_;
    platform::RunLoop& runLoop_;
    platform::NotificationCenter& notificationCenter_;

    DockViewModelRole role_;
    DockViewModelState state_;
    platform::Observable changes_;
    WorkspaceProcessState::Lifeline lifeline_;
    // Every background run of the strip goes through it; closed before anything it reaches goes.
    StripBackgroundExecutor background_;
    WorkspaceBusyOwners busyOwners_;
    WorkspaceContext context_;
    SettingsController settings_;
    LightTableController lightTable_;
    CaptureModesController captureModes_;
    AdjustController adjust_;
    LaunchController launch_;
    PreferencesController preferences_;
    HelperFolderGrants helperFolderGrants_;
    HelperServiceController helperService_;
    HelperFolderApprovalController helperFolderApproval_;
    SetTextsController setTexts_;
    SetsController sets_;
    SessionBindingController sessions_;
    CameraController camera_;
    PollingController polling_;
    LockController lock_;
    CameraAssignmentActions cameraAssignments_;
    RecallController recall_;
    FolderScanner folderScanner_;
    SessionFoldersController folders_;
    WorkspacePresetsController presets_;
    ReferenceLibraryController references_;
    ContactSheetController contactSheet_;
    CallSheetContactsController callSheetContacts_;
    CameraSettingsController cameraSettings_;
    SetCameraCommands setCameraCommands_;
    NamedCameraPresetActions cameraPresets_;
    ScripterController scripter_;
    // The mobile helper's records and the Watch readouts.
    std::unique_ptr<ReferenceFileThumbnailCache> ownReferenceThumbnailCache_;
    ReferenceThumbnailServices referenceThumbnails_;
    HelperWatchFolders helperWatch_;
    HelperRecordBuilder helperRecords_;

    // After every controller it drives.
    HelperCommandDispatcher helperCommands_;

    // Store observers.
    platform::ObserverToken sharedSessionStateObserver_;
    platform::ObserverToken helperAccessObserver_;
    platform::Observable::Subscription storeWrites_;
    bool storeWritesReviewPosted_ = false;
};

}  // namespace lumora
