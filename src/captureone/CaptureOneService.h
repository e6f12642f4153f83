#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "camera/values/CameraControlRequest.h"
#include "captureone/accessibility/AccessibilityWalker.h"
#include "captureone/accessibility/ToolPanelAutomation.h"
#include "captureone/adjust/OverlaySlider.h"
#include "captureone/camera/CaptureOneCameraRecords.h"
#include "captureone/camera/CaptureOneCameraScripts.h"
#include "captureone/capture/CaptureOneAlbumScripts.h"
#include "captureone/capture/CaptureOneWorkflowCapture.h"
#include "captureone/capture/FocusRestoreState.h"
#include "captureone/catalogue/SessionCatalogue.h"
#include "captureone/documents/CaptureOneDocumentFolders.h"
#include "captureone/export/CaptureOneManagedExport.h"
#include "captureone/export/ManagedExportFiles.h"
#include "captureone/runner/AutomationPermission.h"
#include "captureone/runner/CaptureOneServiceError.h"
#include "captureone/runner/Script.h"
#include "captureone/runner/ScriptRunnerState.h"
#include "model/CameraLockWatchdogResult.h"
#include "model/SavedAdjustmentReferences.h"
#include "platform/Accessibility.h"
#include "platform/CaptureOnePaths.h"
#include "platform/FileSearch.h"
#include "platform/InputEvents.h"
#include "platform/ProcessRunner.h"
#include "platform/RunLoop.h"
#include "platform/SerialQueue.h"
#include "platform/Workspace.h"

namespace lumora {

enum class CaptureOneAutomationAccessStatus { allowed, needsCaptureOneRunning, needsPermission };

// What a CaptureOneService is built on. The runner state is the process-wide one; the rest is
// the platform the bridge talks through.
struct CaptureOneServiceContext {
    ScriptRunnerState& runner;
    platform::Workspace& workspace;
    platform::ProcessRunner& processRunner;
    AutomationPermission& automationPermission;
    // Tests run the cache queues inline to keep ordering deterministic.
    platform::SerialQueue::Mode queueMode = platform::SerialQueue::Mode::threaded;
    // Capture One's own folders, and this application's storage root: the capture-done hook is
    // kept in the root's "Scripts" folder. An empty root means no hook.
    platform::CaptureOnePaths captureOnePaths{};
    std::filesystem::path storageRoot{};
    // The session catalogue reader's tool.
    std::filesystem::path sqliteToolPath = std::filesystem::path(SessionCatalogue::defaultToolPath);
    // Capture One's user interface, posted input and the file search; without them every
    // Accessibility step reports that access is not allowed and no search finds anything.
    platform::Accessibility* accessibility = nullptr;
    platform::InputEvents* inputEvents = nullptr;
    platform::FileSearch* fileSearch = nullptr;
    // The main thread's loop: reads that walk Capture One's interface refuse to run on it.
    // Without one no thread counts as the main thread.
    platform::RunLoop* mainRunLoop = nullptr;
};

// The bridge to Capture One. Each strip's window controller owns one for the life of its
// window. Every operation that runs a script blocks its calling thread, so callers run them
// from background work, never on the main thread.
//
// The operations are grouped by concern in files named after them
// (CaptureOneServiceDocuments.cpp, CaptureOneServiceAutomation.cpp, ...).
//
// Lock order inside the bridge: one cache queue (selection, available identifiers,
// Accessibility snapshot, ISO-100 attributes) first, then the automation permission queue,
// then the fast document cache lock, then the runner's launch lock; never another order, and
// no work item of one cache queue enters another cache queue.
class CaptureOneService final {
public:
    using ServiceError = CaptureOneServiceError;
    template <typename T>
    using Expected = std::expected<T, ServiceError>;

    // Starts no work, runs no script and asks for nothing.
    explicit CaptureOneService(CaptureOneServiceContext context);
    CaptureOneService(const CaptureOneService&) = delete;
    CaptureOneService& operator=(const CaptureOneService&) = delete;

    // ---- Running scripts and tools (CaptureOneService.cpp)

    // Through the process-wide runner: one script at a time, paced, with a time-out.
    std::optional<std::string> runAppleScript(
        const Script& script, double timeout,
        double pacingInterval = ScriptRunnerState::defaultPacingInterval) const;
    // A command-line tool without standard input, no lock and no pacing: its standard output
    // as UTF-8, or none on any failure (logged).
    std::optional<std::string> runProcess(const std::filesystem::path& executablePath,
                                          const std::vector<std::string>& arguments,
                                          double timeout) const;
    // The Capture One every script and Accessibility call addresses, looked up afresh each
    // time: the first running application whose bundle identifier begins "com.captureone.",
    // else the first whose name contains "Capture One" (ignoring case).
    std::optional<platform::RunningApplication> runningCaptureOneApplication() const;

    // Lower-case image extensions whose catalogue paths count as selectable images.
    static const std::set<std::string>& selectableTaggedImageExtensions();

    // ---- Automation access (CaptureOneServiceAutomation.cpp)

    CaptureOneAutomationAccessStatus automationPermissionStatus(const std::string& bundleIdentifier,
                                                                bool askUserIfNeeded);
    // Asks the user at most once per bundle identifier for the life of this object, and
    // registers the capture-done script once access is known. Callers run their script
    // whatever it answers.
    bool ensureAutomationAccess(const std::string& bundleIdentifier, bool promptIfNeeded);
    CaptureOneAutomationAccessStatus prepareAutomationAccess(bool installCaptureDoneHook);

    // ---- Capture-done script registration (CaptureOneServiceCaptureDone.cpp)

    bool registerCaptureDoneHook(const std::string& bundleIdentifier);
    // The hook in the storage root, moved there from Capture One's Background Scripts folder
    // when only an old copy exists there; none when there is no hook or it cannot be moved.
    std::optional<std::filesystem::path> relocatedCaptureDoneHookURL() const;
    // The Scripter's helper while its "Auto Export Latest Capture" script is enabled and
    // installed, else the hook.
    std::filesystem::path captureDoneScriptURL(const std::filesystem::path& hook) const;
    // Moves an old copy of the hook out of the Background Scripts folder, so that Capture One
    // does not run it besides the registered one.
    void disableLegacyCaptureDoneHook(const std::filesystem::path& hook) const;

    // ---- Open sessions and the session catalogue (CaptureOneServiceSessions.cpp)

    // Capture One's open session documents in its order (catalogs are left out).
    Expected<std::vector<CaptureOneSessionDescriptor>> openSessionDocuments() const;
    // The lighter listing for the periodic identity check; empty when Capture One is not
    // running.
    Expected<std::vector<std::string>> openSessionKeys() const;
    // Reads a session's catalogue file without Capture One.
    const SessionCatalogue& sessionCatalogue() const { return sessionCatalogue_; }
    // The selectable images of the session that match the filter, from its catalogue (sorted),
    // else from a walk of the current document's variants in Capture One; fails only when the
    // walk is needed and Capture One is not running.
    Expected<std::vector<std::string>> imagePathsMatchingSelectFilter(
        std::string_view capturePath, const std::optional<std::string>& documentFolderPath,
        const SelectFilter& filter) const;

    // ---- Documents (CaptureOneServiceDocuments.cpp)

    std::optional<std::string> currentDocumentName() const;
    // The current document's folders without an identifier.
    Expected<CaptureOneDocumentFolders> documentFolders(
        const std::optional<std::string>& documentID) const;
    // True when the document is Capture One's current document afterwards.
    bool activateDocument(std::string_view documentID) const;
    // None on success, else the message to show.
    std::optional<std::string> showFolderInCaptureOne(std::string_view folderPath) const;
    std::optional<std::string> showFileInCaptureOne(std::string_view filePath) const;

    // ==== Cameras ===========================================================================
    // The document's cameras: live settings, the camera list and selection, writes with
    // read-back and the Lock, attributes and value lists, focus and live view. Camera
    // identity keys ("serial:", "uuid:", "name:") are turned into Capture One's identifiers
    // before any script selects a camera.

    // ---- Camera settings reads (CaptureOneServiceCameraReads.cpp)

    // The live values of the document's camera (Capture One's current document without an
    // identifier): `fastPolling` for the periodic refresh and read-backs, `standard` (slower,
    // with the lens) where the values are stored. None when nothing could be read.
    std::optional<CameraSettings> readCameraSettings(const std::optional<std::string>& documentID,
                                                     CameraSettingsReadMode readMode);
    // Runs a three-value script with the read mode's time-out and parses its reply.
    std::optional<CameraSettings> runCameraSettingsScript(const Script& script,
                                                          CameraSettingsReadMode readMode) const;
    // The document's active camera with its live settings, in one script.
    Expected<CaptureOneCameraReading> readDocumentCameraState(
        const std::optional<std::string>& documentID, CameraSettingsReadMode readMode);

    // ---- Capture One's camera settings panel (CaptureOneServiceCameraPanel.cpp)

    // The camera the panel shows, read through Accessibility and reused for 0.2 s; while
    // Capture One is in front, or when nothing can be read, the last reading however old.
    std::optional<CaptureOneUISnapshot> accessibilityCameraSnapshot();

    // ---- The fast document cache (CaptureOneServiceFastDocuments.cpp)

    // Capture One's current document, from the process's fast document cache.
    std::optional<std::string> currentDocumentID() const;
    // The document's camera state from the fast document cache alone (no script); none when
    // the cache is older than `maxAge` or does not know the document.
    std::optional<CaptureOneDocumentCameraState> cachedDocumentCameraState(
        std::string_view documentID, double maxAge) const;
    // Every cached document's state; none when the cache is older than `maxAge`.
    std::optional<std::map<std::string, CaptureOneDocumentCameraState>> cachedDocumentCameraStates(
        double maxAge) const;
    // Every open document's camera in one script.
    std::optional<FastDocumentBatch> fastDocumentBatch(std::string_view bundleIdentifier) const;
    // The document's snapshot from the cache, or from a new batch when the cache is stale.
    std::optional<FastDocumentCameraSnapshot> fastDocumentSnapshot(
        std::string_view documentID, std::string_view bundleIdentifier) const;
    // After a camera write or selection the cached values are no longer the camera's.
    void invalidateFastDocumentSnapshotCache() const;

    // ---- Camera settings replies (CaptureOneServiceCameraReplies.cpp)

    // ISO, shutter speed and aperture joined by "||", each normalised; none for fewer than
    // three fields or when no value is usable. The lens is "-".
    static std::optional<CameraSettings> parseCameraSettingsReply(std::string_view reply);
    // The same with a fourth field, the lens.
    static std::optional<CameraSettings> parseCameraSettingsAndLensReply(std::string_view reply);
    // Runs a four-value script and parses its reply.
    std::optional<CameraSettings> runCameraSettingsAndLensScript(const Script& script) const;
    // The primary's values where it has them, else the fallback's; a low ISO setting from
    // either side wins over a plain ISO 100.
    static std::optional<CameraSettings> mergedCameraSettings(
        const std::optional<CameraSettings>& primary,
        const std::optional<CameraSettings>& fallback);
    static std::string mergedISOReading(std::string_view primary, std::string_view fallback);
    // ISO 100 read from the ISO property, which may stand for a low ISO setting.
    static bool isISO100Reading(std::string_view value);

    // ---- Camera list, identity and selection (CaptureOneServiceCameraList.cpp)

    static constexpr double selectionThrottleInterval = 1.8;
    static constexpr double availableIdentifiersCacheTTL = 0.3;

    // The document's connected cameras and its active one; none when Capture One could not be
    // asked or did not answer.
    std::optional<CaptureOneCameraIdentifiers> availableCameraIdentifiers(
        const std::optional<std::string>& documentID);
    // One descriptor per connected camera in Capture One's order, stored as the identifier
    // list; empty on failure.
    std::vector<CameraDescriptor> refreshAvailableCameraIdentifiers(
        const std::optional<std::string>& documentID);
    static CameraDescriptor cameraDescriptor(std::string_view identifier,
                                             std::string_view displayName,
                                             const std::optional<std::string>& selectedKey);
    // Capture One's identifier for a camera identifier or identity key; the key itself when
    // no listed camera matches.
    std::optional<std::string> resolveCaptureOneCameraIdentifier(
        const std::optional<std::string>& identifier);
    void storeAvailableIdentifiers(std::vector<std::string> identifiers);
    // The ISO, shutter speed and aperture values the camera offers; empty lists on failure.
    CameraSettingCapabilities availableCameraValues(
        const std::optional<std::string>& cameraIdentifier,
        const std::optional<std::string>& documentID);
    // True when the camera is the document's active camera afterwards.
    bool selectCamera(std::string_view cameraIdentifier,
                      const std::optional<std::string>& documentID);
    // The lines that make the camera active in the document held by the script variable; the
    // empty text when there is nothing to select or the same camera was selected less than
    // 1.8 s ago (unless forced).
    std::string cameraSelectionClause(const std::optional<std::string>& cameraIdentifier,
                                      std::string_view documentVariable, bool force,
                                      bool failOnError);

    // ---- Camera writes and the Lock (CaptureOneServiceCameraWrites.cpp)

    // The write script of a request, for callers that run it themselves.
    Script cameraSettingsWriteScript(const CameraControlRequest& request,
                                     std::string_view bundleIdentifier,
                                     const std::optional<std::string>& targetCamera,
                                     const std::optional<std::string>& documentID,
                                     bool collectFailures);
    // Writes the request, then reads the values back up to `attempts` times, `delay` apart
    // (at least 0.02 s), until they match. Every failure is carried in the result.
    CameraControlApplyResult applyCameraSettings(const CameraControlRequest& request,
                                                 const std::optional<std::string>& targetCamera,
                                                 const std::optional<std::string>& documentID,
                                                 int attempts, double delay, double timeout);
    static std::vector<CameraControlField> mismatchedFields(
        const CameraControlRequest& request, const std::optional<CameraSettings>& readBack);
    // The user-facing text of a write or correction reply.
    static std::string cameraWriteFailureMessage(std::string_view reply);
    // One Lock pass: reads the camera and, for each locked value that drifted, sets it back
    // and reads again, in one script. An empty request makes it a plain read.
    Expected<CameraLockWatchdogResult> readAndCorrectCameraSettings(
        const CameraControlRequest& request, const std::optional<std::string>& documentID,
        const std::optional<std::string>& expectedCameraIdentifier);

    // ---- Camera attributes, lens and value lists (CaptureOneServiceCameraAttributes.cpp)

    static constexpr double iso100AttributeSettingsCacheTTL = 0.75;

    // Exposure values read from the camera's attribute list.
    std::optional<CameraSettings> cameraAttributeSettings(
        std::string_view bundleIdentifier, const std::optional<std::string>& documentID,
        double timeout) const;
    // The same for the ISO-100 re-check, shared for 0.75 s when no document is named.
    std::optional<CameraSettings> iso100AttributeSettings(
        std::string_view bundleIdentifier, const std::optional<std::string>& documentID,
        double timeout);
    static std::optional<CameraSettings> parseCameraAttributeReply(std::string_view reply);
    // The lens of the document's camera, named or made from its focal range and largest
    // aperture.
    std::optional<std::string> lensText(std::string_view bundleIdentifier,
                                        const std::optional<std::string>& documentID) const;
    static std::optional<std::string> lensTextFromFocalRange(std::string_view minimumFocal,
                                                             std::string_view maximumFocal,
                                                             std::string_view maximumAperture);
    // The values a camera property offers (value pickers, exposure brackets).
    std::vector<std::string> cameraPropertyValues(
        scripts::CameraValueListProperty property,
        const std::optional<std::string>& cameraIdentifier,
        const std::optional<std::string>& documentID);
    // The EXIF exposure Capture One read from the captured image at the path.
    std::optional<CaptureOneCapturedExposureSnapshot> capturedExposureSnapshot(
        std::string_view path, const std::optional<std::string>& documentID) const;

    // ---- Focus and live view (CaptureOneServiceFocus.cpp)

    // Moves the focus by signed steps and waits for the camera.
    FocusMoveOutcome adjustFocus(std::int64_t amount,
                                 const std::optional<std::string>& cameraIdentifier,
                                 const std::optional<std::string>& documentID);
    // Why the last focus move failed or is unconfirmed; none after a confirmed move.
    const std::optional<std::string>& lastWorkflowFocusError() const {
        return lastWorkflowFocusError_;
    }
    // Starts live view and waits up to 3 s for it to run.
    bool beginLiveView(const std::optional<std::string>& cameraIdentifier,
                       const std::optional<std::string>& documentID);
    LiveViewStatus liveViewStatus(const std::optional<std::string>& cameraIdentifier);
    // Puts the camera into single-shot focus (and live view when asked) for a focus run;
    // the state tells the restore what to put back.
    std::optional<FocusRestoreState> prepareSingleFocusMode(
        const std::optional<std::string>& cameraIdentifier,
        const std::optional<std::string>& documentID, bool startLiveView);
    // Best effort: every attribute is put back on its own.
    void restoreFocusAttributes(const FocusRestoreState& state,
                                const std::optional<std::string>& cameraIdentifier,
                                const std::optional<std::string>& documentID);

    // ==== Captures, albums, selection and managed export =====================================

    // ---- Captures for the capture modes (CaptureOneServiceCaptures.cpp,
    //      CaptureOneServiceLastCapture.cpp)
    // None of these throws or reports a message: a missing Capture One, a failed or timed-out
    // script and a reply of the wrong shape all give the empty result.

    // The document's last captured file; with the fallback (current document only) the
    // viewer's or the selection's file. The camera is made active first when one is named:
    // none when that fails. The empty text when nothing was captured.
    std::optional<std::string> lastCapturedFilePath(
        const std::optional<std::string>& cameraIdentifier, bool fallbackToSelection,
        const std::optional<std::string>& documentID);
    // The naming state before the first shot of a run: its path is the run's baseline.
    std::optional<CaptureOneWorkflowCapture> captureNamingState(
        const std::optional<std::string>& documentID) const;
    std::optional<std::string> captureNameFormat(
        const std::optional<std::string>& documentID) const;
    // True when Capture One captured; false when it refused or is not running; none when the
    // script gave no answer.
    std::optional<bool> capture(const std::optional<std::string>& documentID) const;
    // The newest capture once it differs from the known path, with the counter; the naming
    // fields are the baseline's.
    std::optional<CaptureOneWorkflowCapture> lastCaptureWithCounter(
        std::string_view knownPath, const CaptureOneWorkflowCapture& baseline,
        const std::optional<std::string>& documentID) const;
    std::optional<CaptureOneWorkflowCapture> lastCaptureDetails(
        const std::optional<std::string>& documentID) const;
    // True only when everything asked for worked; what worked stays done.
    bool renameAndTagCapture(std::string_view path, const std::optional<std::string>& directName,
                             const std::optional<std::string>& renameSuffix,
                             bool insertBeforeCounter, std::optional<std::int64_t> colorTag,
                             const std::optional<std::string>& documentID) const;

    // ---- Albums (CaptureOneServiceAlbums.cpp)

    // Every album and smart album of the document, or of every open document; empty when
    // nothing could be read. Fails only when Capture One is not running.
    Expected<std::vector<CaptureOneAlbumDescriptor>> albumDescriptors(
        const std::optional<std::string>& documentID) const;
    AlbumImagesResult albumImages(const CaptureOneAlbumDescriptor& album);

    // ---- Selection (CaptureOneServiceSelection.cpp)

    // True when Capture One shows the current document's Export tool tab.
    bool showExportToolTab(std::string_view bundleIdentifier) const;

    // ---- Managed recipes and export (CaptureOneServiceExport.cpp)

    // Creates or re-points the two managed recipes in the current document; failures are
    // logged and otherwise ignored.
    void prepareManagedRecipes(const std::filesystem::path& airDropFolder,
                               const std::filesystem::path& referenceFilesFolder);
    // Exports Capture One's selection through the AirDrop recipe into the folder (earlier
    // exports there stay and are not returned), or through the reference recipe into the
    // folder's sub-folder, which is emptied first. Waits until the files are complete.
    CaptureOneManagedRecipeExportResult exportSelectionWithManagedRecipe(
        const std::filesystem::path& exportFolder, std::string_view subfolderName,
        bool forReferenceFiles, const std::optional<std::string>& documentID);
    // Under the process-wide script lock and pause, with its own 15 s and messages.
    ManagedExportScriptOutcome runManagedExportScript(const Script& script) const;

    // ==== Menus, dialogs, tool panels and styles ============================================
    // Where the dictionary has no verb the bridge drives Capture One's user interface through
    // Accessibility; every step needs this process trusted and reports a missing element as
    // none, false or its message.

    // ---- Menus and the Save Style dialog (CaptureOneServiceMenus.cpp)

    const AccessibilityWalker& accessibilityWalker() const { return toolPanels_.walker(); }
    CaptureOneFocusSnapshot captureOneFocusSnapshot(
        const platform::RunningApplication& application);
    // Presses each title of the path in Capture One's menus; none on success, else the message.
    std::optional<std::string> pressCaptureOneMenuPath(
        const platform::RunningApplication& application, const std::vector<std::string>& menuPath);
    // The same path clicked by System Events; none on success, else the message.
    std::optional<std::string> systemEventsMenuClick(
        const platform::RunningApplication& application, const std::vector<std::string>& menuPath);
    bool isSaveStyleDialog(const platform::AccessibilityElement& element) const;
    std::optional<CaptureOneDialogMatch> frontSheetOrDialog();
    // None when the Save Style dialog is open (or its menu command was sent), else the message.
    std::optional<std::string> openSaveStyleDialog();

    // ---- Styles (CaptureOneServiceStyles.cpp)

    // The source fields of a style: the first selected variant of the current document.
    std::optional<SavedStyleReference> selectedVariantReference(
        const std::optional<std::string>& cameraIdentifier = std::nullopt);
    // Puts the keyboard focus into the Save Style dialog's name field.
    bool focusSaveStyleNameField();
    // Applies the style to the current image: by name, else from the Custom Styles menu, else
    // by copying the source image's adjustments. None when applied, else the message.
    std::optional<std::string> applySavedStyle(
        const SavedStyleReference& style,
        const std::optional<std::string>& cameraIdentifier = std::nullopt);
    std::vector<std::string> availableStyleNames() const;
    // The one name among Capture One's styles that stands for the saved style.
    std::optional<std::string> resolvedStyleName(const SavedStyleReference& style,
                                                 bool allowUnlistedFallback) const;
    static std::vector<std::string> styleNameCandidates(const SavedStyleReference& style);
    static bool styleNameHasSuffixComponent(std::string_view listedName,
                                            std::string_view candidate);
    // The style files of Capture One's Styles folder (and of the file search when asked),
    // standardized, each once, existing only.
    std::vector<std::filesystem::path> userStyleFiles(bool includeSpotlight) const;
    std::vector<std::filesystem::path> spotlightStyleFiles() const;
    static std::optional<std::string> styleUUID(const std::filesystem::path& file);
    std::vector<std::filesystem::path> nativeStyleFileCandidates(
        const SavedStyleReference& style) const;
    // The folders below the Styles folder and the style's name; none outside the folder.
    std::optional<std::vector<std::string>> customStyleMenuComponents(
        const std::filesystem::path& file) const;
    std::optional<std::vector<std::string>> styleMenuPath(const SavedStyleReference& style) const;
    std::optional<std::string> prepareStyleMenuTarget(
        std::string_view bundleIdentifier,
        const std::optional<std::string>& cameraIdentifier = std::nullopt) const;
    // Makes the style the only style of the document's next captures; none on success.
    std::optional<std::string> setNextCaptureStyle(const SavedStyleReference& style,
                                                   const std::optional<std::string>& documentID);
    // The style file written after the save started, newest first found; none while there is
    // none. Carries the selected variant's fields.
    std::optional<SavedStyleReference> newlySavedStyleFile(
        platform::WallTime saveStart, const SavedStyleReference& selectedVariant) const;
    // The saved guides with their rows filled in from their preset file when they have none.
    SavedGuidesReference savedGuidePresetFiles(const SavedGuidesReference& reference) const;

    // ---- Guides (CaptureOneServiceGuides.cpp)

    // A guide row's controls in the Guides tool.
    struct GuideRowControls {
        platform::AccessibilityElement units;
        platform::AccessibilityElement direction;
        platform::AccessibilityElement coordinateField;

        bool operator==(const GuideRowControls&) const = default;
    };

    // The current document's guide settings, with empty name and file; with
    // `includeAccessibilityRows` the Guides tool's rows replace the script's when they are at
    // least as many. None when nothing could be read.
    std::optional<SavedGuidesReference> readGuideSettings(
        const std::optional<std::string>& cameraIdentifier, bool includeAccessibilityRows);
    // By script, else (when trusted) through the Guides tool; the result is read back and
    // compared. None when applied, else the message to show.
    std::optional<std::string> applySavedGuides(
        const SavedGuidesReference& guides,
        const std::optional<std::string>& cameraIdentifier = std::nullopt);
    std::optional<std::string> makeGuidesByScript(
        const SavedGuidesReference& guides, const std::optional<std::string>& cameraIdentifier);
    // None once the Guides tool is visible, else the message.
    std::optional<std::string> showGuidesTool(const std::optional<std::string>& cameraIdentifier);
    // The visible Guides tool.
    std::optional<platform::AccessibilityElement> guidesToolElement(
        const platform::RunningApplication& application);
    std::optional<platform::AccessibilityElement> waitForGuidesToolElement(
        const platform::RunningApplication& application, double limit);
    // The tool's visible guide rows in order.
    std::vector<platform::AccessibilityElement> guideRows(
        const platform::AccessibilityElement& tool);
    bool waitForGuideRowCount(const platform::RunningApplication& application, std::size_t count,
                              double limit);
    std::optional<GuideRowControls> guideRowControls(const platform::AccessibilityElement& row);
    std::optional<GuideRowControls> guideRowControlsAt(
        std::size_t index, const platform::RunningApplication& application);
    // Every row's guide, or none when one row cannot be read; waits for the tool when none is
    // given.
    std::optional<std::vector<SavedGuideDefinition>> readGuideRowsByAccessibility(
        const platform::RunningApplication& application,
        const std::optional<platform::AccessibilityElement>& guidesTool);
    // Sets each row's units, direction and distance; none when every row took them.
    std::optional<std::string> setGuideRowsByAccessibility(
        const SavedGuidesReference& guides, const platform::RunningApplication& application);
    // The element and its descendants with that role in document order, each once, within the
    // full-search limits.
    std::vector<platform::AccessibilityElement> descendantsWithRole(
        std::string_view role, const platform::AccessibilityElement& element) const;
    std::vector<platform::AccessibilityElement> menuItems(
        const platform::AccessibilityElement& element) const;
    // The visible menu item with that trimmed title once one shows, within the limit.
    std::optional<platform::AccessibilityElement> waitForMenuItem(
        std::string_view title, const platform::RunningApplication& application, double limit);
    // The settings reply read: visible, follow crop, colour and the guides that read.
    static std::optional<SavedGuidesReference> parseGuideSettingsReply(std::string_view reply);
    // The message for a reply of the reset or guide-making script; none for "OK".
    static std::optional<std::string> guideScriptFailure(const std::optional<std::string>& reply);
    static std::optional<std::string> showGuidesToolFailure(
        const std::optional<std::string>& reply);

    // ---- Overlay (CaptureOneServiceOverlay.cpp)

    using OverlaySliders = std::map<OverlaySlider, platform::AccessibilityElement>;

    // Visibility, follow crop and image by script; with an image, the Overlay tool's four
    // slider values. None when any of it could not be read.
    std::optional<SavedOverlayReference> readOverlaySettings(
        const std::optional<std::string>& cameraIdentifier);
    // None when the overlay was applied and every slider confirmed, else the message.
    std::optional<std::string> applyOverlaySettings(
        const SavedOverlayReference& overlay,
        const std::optional<std::string>& cameraIdentifier = std::nullopt);
    // All four sliders of the Overlay tool, or none.
    std::optional<OverlaySliders> overlaySliders(const platform::RunningApplication& application);
    // The sliders, showing the Overlay tool first when they cannot be found.
    std::optional<OverlaySliders> showOverlayToolSliders(
        const platform::RunningApplication& application, std::string_view bundleIdentifier);
    // Sets every slider off its target and checks them all, up to four attempts.
    std::optional<std::string> restoreOverlaySliders(
        const std::map<OverlaySlider, double>& targets,
        const platform::RunningApplication& application);
    static std::optional<std::string> applyOverlayFailure(const std::optional<std::string>& reply);

    // ---- Enabled export recipes (CaptureOneServiceExportRecipes.cpp)

    // The names, or a message when they could not be read (then no names).
    struct EnabledExportRecipeNames {
        std::vector<std::string> names;
        std::optional<std::string> message;

        bool operator==(const EnabledExportRecipeNames&) const = default;
    };
    struct ExportRecipeRestoreOutcome {
        enum class Kind { done, failed, listNotFound };
        Kind kind = Kind::done;
        // The message of `failed`.
        std::optional<std::string> message;

        static ExportRecipeRestoreOutcome done() { return {}; }
        static ExportRecipeRestoreOutcome failed(std::string text) {
            return {Kind::failed, std::move(text)};
        }
        static ExportRecipeRestoreOutcome listNotFound() { return {Kind::listNotFound, {}}; }

        bool operator==(const ExportRecipeRestoreOutcome&) const = default;
    };

    // The checked recipes of the Export tool, else the enabled ones by script.
    EnabledExportRecipeNames enabledExportRecipeNames();
    // Checks exactly these recipes in the Export tool; none on success, else the message.
    std::optional<std::string> applySavedExportRecipes(const std::vector<std::string>& recipeNames);
    // The recipe rows of the Export tool (group headings left out); with `expand` a collapsed
    // recipe list is opened first.
    std::vector<ExportRecipeUIRow> exportRecipeRows(const platform::RunningApplication& application,
                                                    bool expand);
    ExportRecipeRestoreOutcome restoreCheckedExportRecipes(
        const std::vector<std::string>& recipeNames,
        const platform::RunningApplication& application);
    // The first non-blank of the element's title, value and description, trimmed; else the
    // same of its children, `depth` levels down.
    std::optional<std::string> accessibilityElementText(
        const platform::AccessibilityElement& element, int depth) const;

private:
    // The bundle identifier of the running Capture One; none when it is not running or has
    // none, which every operation treats as "not running".
    std::optional<std::string> captureOneBundleIdentifier() const;
    // Runs a show script for the path; none on success, else the message to show.
    std::optional<std::string> showInCaptureOne(
        Script (*makeScript)(std::string_view path, std::string_view bundleIdentifier),
        std::string_view path, double timeout, std::string_view couldNotShow) const;

    ScriptRunnerState& runner_;
    platform::Workspace& workspace_;
    platform::ProcessRunner& processRunner_;
    AutomationPermission& automationPermission_;
    platform::CaptureOnePaths captureOnePaths_;
    std::filesystem::path storageRoot_;
    SessionCatalogue sessionCatalogue_;

    platform::SerialQueue selectionStateQueue_;
    platform::SerialQueue availableIdentifiersCacheQueue_;
    platform::SerialQueue accessibilitySnapshotQueue_;
    platform::SerialQueue iso100AttributeSettingsQueue_;

    // Only test and change the three sets below; its work items never wait for anything.
    platform::SerialQueue automationPermissionQueue_;
    std::set<std::string> automationPermissionAllowedBundleIDs_;
    std::set<std::string> automationPermissionPromptedBundleIDs_;
    std::set<std::string> captureDoneHookRegisteredBundleIDs_;

    // ==== Cameras ===========================================================================

    // The selection clause's target, or none when nothing is to be selected.
    std::optional<scripts::CameraSelection> cameraSelection(
        const std::optional<std::string>& cameraIdentifier, bool force, bool failOnError);
    // Run on availableIdentifiersCacheQueue_.
    std::vector<std::string> cachedOrRefreshedAvailableIdentifiers();
    void storeAvailableIdentifiersOnQueue(std::vector<std::string> identifiers);
    // Run on selectionStateQueue_.
    void recordCameraSelection(const std::string& identifier);
    bool shouldRunCameraSelection(const std::string& identifier, bool force);
    // Makes the camera active first when one is named; false when that failed.
    bool selectNamedCamera(const std::optional<std::string>& cameraIdentifier,
                           const std::optional<std::string>& documentID);
    // The descriptor of the camera a reply named, with its display name from the list.
    static CameraDescriptor replyCameraDescriptor(const std::string& key,
                                                  const std::string& cameraName,
                                                  const std::vector<std::string>& identifiers);
    double uptime() const { return runner_.clock().uptime(); }

    // Uptimes; none stands for the distant past.
    std::optional<std::string> lastSelectedCameraIdentifier_;
    std::optional<double> lastCameraSelectionAt_;
    std::vector<std::string> cachedAvailableIdentifiers_;
    std::optional<double> cachedAvailableIdentifiersAt_;
    std::optional<CameraSettings> cachedISO100AttributeSettings_;
    std::optional<double> cachedISO100AttributeSettingsAt_;
    std::optional<std::string> lastWorkflowFocusError_;

    // The settings Capture One's camera panel shows; none on the main thread.
    std::optional<CameraSettings> accessibilityFallbackSettings();
    // Run on accessibilitySnapshotQueue_.
    std::optional<CaptureOneUISnapshot> buildAccessibilityCameraSnapshot();
    std::optional<platform::AccessibilityElement> cachedCameraSettingsOutline(
        std::int32_t processID) const;
    void forgetCameraSettingsOutline();
    std::optional<CaptureOneUISnapshot> parseCameraSettingsOutline(
        const platform::AccessibilityElement& outline) const;
    std::vector<std::string> outlineRowTexts(const platform::AccessibilityElement& row) const;

    platform::RunLoop* mainRunLoop_ = nullptr;
    // Guarded by accessibilitySnapshotQueue_.
    std::optional<CaptureOneUISnapshot> cachedAccessibilitySnapshot_;
    std::optional<double> cachedAccessibilitySnapshotAt_;
    std::optional<platform::AccessibilityElement> cachedCameraSettingsOutlineElement_;
    std::optional<std::int32_t> cachedCameraSettingsOutlineProcessID_;
    std::optional<double> cachedCameraSettingsOutlineAt_;
    std::optional<double> lastCameraSettingsOutlineLookupAt_;

    // ==== Menus, dialogs, tool panels and styles

    platform::UnavailableAccessibility unavailableAccessibility_;
    platform::UnavailableInputEvents unavailableInputEvents_;
    platform::FileSearch* fileSearch_ = nullptr;
    ToolPanelAutomation toolPanels_;

    // ==== Guides and overlay

    // Its position is not negative and it is larger than 1 by 1.
    bool isVisibleElement(const platform::AccessibilityElement& element) const;
    // Gives the focus back to what Capture One had, when it still runs.
    void restoreCaptureOneFocus(const CaptureOneFocusSnapshot& snapshot);
    std::optional<std::string> applyGuidesByAccessibility(
        const SavedGuidesReference& guides, const std::optional<std::string>& cameraIdentifier,
        const platform::RunningApplication& application);
};

}  // namespace lumora
