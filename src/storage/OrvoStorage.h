#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/CameraAssignment.h"
#include "model/CaptureOneAdjustState.h"
#include "model/CaptureOneSessionDescriptor.h"
#include "model/FolderConfig.h"
#include "model/HelperDeviceAuthorization.h"
#include "model/JsonFwd.h"
#include "model/OrvoHelperCameraSettingsPreset.h"
#include "model/OrvoLightSettingsTable.h"
#include "model/OrvoSavedProfile.h"
#include "model/OrvoSettings.h"
#include "model/PresetLoadInProgress.h"
#include "model/SavedPreset.h"
#include "model/SetNotesMeasurements.h"
#include "model/SlotMap.h"
#include "platform/AtomicFile.h"
#include "platform/Observable.h"
#include "storage/StorageWriteFailure.h"
#include "storage/StoredFileWrite.h"

namespace lumora::platform {
class CredentialStore;
class NotificationCenter;
class RunLoop;
}  // namespace lumora::platform

namespace lumora {

// The path to keep for an Adjust asset path of the given tool, copying a file out of an older
// asset folder when needed; the Adjust feature provides it.
using AdjustAssetPathRelocation =
    std::function<std::string(const std::string& path, CaptureOneAdjustTool kind)>;

// The names a device's credential is kept under in the credential store.
struct HelperAuthorizationKeychainQuery {
    std::string service;
    std::string account;

    bool operator==(const HelperAuthorizationKeychainQuery&) const = default;
};

// The one file store of the application: every file the workspace keeps under the storage
// root, the stored JSON form, and the write pattern that announces shared changes. Both strips
// share one instance; the app builds it and hands it on. It keeps no cache: every load reads
// the disk. Main thread only.
//
// Made at start before any other store, it clears what writers cut short by a killed process
// left: the temporary files of every atomic write in the root (whichever feature's file), in
// its own folders, in "logs" and "BugReports", and the saves of presets half done.
// A preset load's record that a start could not read, now kept aside: the preset's name when
// that much of the record could be read.
struct UnreadablePresetLoad {
    std::optional<std::string> presetName;
};

// A stored file that the start could not read at all, set aside before anything read it: what it
// held, as the strip names it ("the Set names"), and where it is kept now.
struct UnreadableStoredFile {
    std::string data;
    std::filesystem::path keptAs;

    bool operator==(const UnreadableStoredFile&) const = default;
};

// An edit of the strip that writes several of the root's files as one (adding a Set, clearing
// the workspace): the root is kept before it, so that one the disk refuses part-way is put back.
enum class KeptRootEdit { addingSet, clearingSettings };

// A feature store's file under the root, which the start checks as it checks the file store's
// own: where it is (relative to the root), what the strip calls its data ("the shot lists") and
// whether bytes are a form its reader decodes.
struct StoredFileCheck {
    std::filesystem::path relativePath;
    std::string data;
    std::function<bool(std::string_view bytes)> isReadable;
};

class OrvoStorage {
public:
    static constexpr std::string_view sharedSessionStateDidChangeNotification =
        "LumoraSharedSessionStateDidChange";
    static constexpr std::string_view helperAccessDidChangeNotification =
        "LumoraHelperAccessDidChange";
    // The key under which an announcement names the file written (its full path), so that a
    // strip can read just that file again where it keeps nothing else from it.
    static constexpr std::string_view changedFileKey = "file";
    static constexpr std::string_view defaultCredentialServicePrefix = "app.lumora";

    struct Options {
        std::filesystem::path rootURL;
        // Holds the root and, beside it, the legacy storage folders.
        std::filesystem::path applicationSupportURL;
        // The application's reverse-DNS prefix; credentials live under it.
        std::string credentialServicePrefix = std::string(defaultCredentialServicePrefix);
        // None keeps stored Adjust asset paths as they are.
        AdjustAssetPathRelocation relocateAdjustAssetPath;
        // Told between the steps of every file the store writes or moves; none in the app.
        platform::WriteStepObserver writeStepObserver;
        // Asked before each file the store writes and about the root's room: an errno value
        // fails that write (and marks the root unwritable) as the disk would. None in the app.
        StoredFileWriteFault writeFault;
        // Asked before every change under the root: whether this run still holds the data
        // folder at the root's path (following a replaced one first). A refusal fails the
        // change as a write failure with its description. None: the root is this run's.
        std::function<std::expected<void, std::string>()> confirmRootHeld;
        // The feature stores' files, set aside at start as the store's own are when they
        // cannot be read or decoded.
        std::vector<StoredFileCheck> featureFiles;
    };

    // Merges a legacy folder into the root before anything is read, then creates the folders
    // of the layout (failures there are left for the first write to report) and clears what
    // writes cut short by a killed process left: preset saves are finished or rolled back,
    // and temporary files of the store's own files are removed.
    OrvoStorage(Options options, platform::NotificationCenter& notificationCenter,
                platform::CredentialStore& credentialStore, const platform::RunLoop& runLoop);
    OrvoStorage(const OrvoStorage&) = delete;
    OrvoStorage& operator=(const OrvoStorage&) = delete;

    // Layout.
    const std::filesystem::path& rootURL() const { return rootURL_; }
    const std::filesystem::path& presetsURL() const { return presetsURL_; }
    const std::filesystem::path& assignmentsURL() const { return assignmentsURL_; }
    const std::filesystem::path& sessionAssignmentsURL() const { return sessionAssignmentsURL_; }
    const std::filesystem::path& setNamesURL() const { return setNamesURL_; }
    const std::filesystem::path& setNotesURL() const { return setNotesURL_; }
    const std::filesystem::path& setNotesMeasurementsURL() const {
        return setNotesMeasurementsURL_;
    }
    const std::filesystem::path& settingsURL() const { return settingsURL_; }
    const std::filesystem::path& folderConfigURL() const { return folderConfigURL_; }
    const std::filesystem::path& lightSettingsURL() const { return lightSettingsURL_; }
    const std::filesystem::path& lightSettingsDirectoryURL() const {
        return lightSettingsDirectoryURL_;
    }
    const std::filesystem::path& captureOneAdjustURL() const { return captureOneAdjustURL_; }
    const std::filesystem::path& captureOneAdjustDirectoryURL() const {
        return captureOneAdjustDirectoryURL_;
    }
    const std::filesystem::path& profilesURL() const { return profilesURL_; }
    const std::filesystem::path& helperDeviceAuthorizationsURL() const {
        return helperDeviceAuthorizationsURL_;
    }
    std::filesystem::path namedCameraSettingsURL() const;

    // The stored JSON form: what every reader of these files decodes with. A missing,
    // unreadable or undecodable file gives no value. The two templates are defined in
    // storage/OrvoStorageValues.h, so that only their callers compile the JSON library.
    template <typename T>
    std::optional<T> readStoredValue(const std::filesystem::path& source) const;

    // Encodes the value and writes it by the shared pattern: shared files whose bytes are
    // unchanged are skipped silently; a real write of a shared file is announced. Failures are
    // logged and returned, and leave the previous file whole.
    template <typename T>
    std::expected<void, std::string> writeStoredValue(const T& value,
                                                      const std::filesystem::path& target);

    // Shared by both strips; read it with readStoredValue<OrvoSettings>(settingsURL()), none
    // meaning the default record.
    std::expected<void, std::string> writeSettings(const OrvoSettings& settings);

    // Workspace record files. Slot-keyed maps are stored with decimal text keys; a stored key
    // that is not a whole decimal number is dropped on reading.
    SlotMap<std::string> loadSetNames() const;
    std::expected<void, std::string> saveSetNames(const SlotMap<std::string>& names);
    SlotMap<std::string> loadSetNotes() const;
    std::expected<void, std::string> saveSetNotes(const SlotMap<std::string>& notes);
    SlotMap<SetNotesMeasurements> loadSetNotesMeasurements() const;
    std::expected<void, std::string> saveSetNotesMeasurements(
        const SlotMap<SetNotesMeasurements>& measurements);
    // One edit of a Set text file, as both strips and the phone write them: the file is read
    // once, `change` is applied to the map it holds (empty when missing or unreadable), and the
    // result is written by the shared pattern against the bytes read. Entries the edit does not
    // touch keep what is stored, whoever wrote them; an unchanged map is neither written nor
    // announced. Returns the map as it now stands on disk: the one read when the write failed.
    template <typename Value>
    using SlotMapChange = std::function<void(SlotMap<Value>&)>;
    SlotMap<std::string> updateSetNames(const SlotMapChange<std::string>& change);
    SlotMap<std::string> updateSetNotes(const SlotMapChange<std::string>& change);
    SlotMap<SetNotesMeasurements> updateSetNotesMeasurements(
        const SlotMapChange<SetNotesMeasurements>& change);
    SlotMap<CameraAssignment> loadCameraAssignments() const;
    std::expected<void, std::string> saveCameraAssignments(
        const SlotMap<CameraAssignment>& assignments);
    SlotMap<CaptureOneSessionAssignment> loadSessionAssignments() const;
    std::expected<void, std::string> saveSessionAssignments(
        const SlotMap<CaptureOneSessionAssignment>& assignments);
    // Shared by both strips; read it with readStoredValue<FolderConfig>(folderConfigURL()), none
    // meaning the default.
    std::expected<void, std::string> writeFolderConfig(const FolderConfig& config);
    // Keyed "<camera key>__slot<set>"; keys are stored as given. Read it with
    // readStoredValue<std::map<std::string, SavedPreset>>(presetsURL()).
    std::expected<void, std::string> writeSavedPresets(
        const std::map<std::string, SavedPreset>& presets);
    // Always writes, and tells its caller when that failed.
    std::expected<void, std::string> saveNamedCameraSettingsPresets(
        const std::vector<OrvoHelperCameraSettingsPreset>& presets);
    // A missing file holds no presets; a file that cannot be read or decoded is an error, and
    // its readers keep what they have rather than write over it.
    std::expected<std::vector<OrvoHelperCameraSettingsPreset>, std::string>
    loadNamedCameraSettingsPresets() const;

    // Per-Set files: "set-<n>.json" with n the Set slot, or 1 for any slot below 2. Set 1 falls
    // back to the older single file, which is never written.
    std::optional<OrvoLightSettingsTable> loadLightSettingsTable(int setSlot) const;
    // Clamps the count to 1 to 26, normalises the rows for it, and shows every column when
    // none is enabled.
    std::expected<void, std::string> saveLightSettingsTable(
        int groupCount, const std::vector<OrvoLightGroupSettings>& groups,
        const std::set<LightSettingsField>& enabledColumns, int setSlot);
    std::expected<void, std::string> writeLightSettingsTable(const OrvoLightSettingsTable& table,
                                                             const std::filesystem::path& target);
    // One edit of a Set's table with a single read: `change` gets what the Set's file holds now
    // (as loadLightSettingsTable reads it) and returns the table to store, or none to leave the
    // file alone; the table is stored as saveLightSettingsTable stores it. Returns the write's
    // outcome (success when nothing was to be written).
    using LightTableChange = std::function<std::optional<OrvoLightSettingsTable>(
        std::optional<OrvoLightSettingsTable> stored)>;
    std::expected<void, std::string> updateLightSettingsTable(int setSlot,
                                                              const LightTableChange& change);
    std::filesystem::path lightSettingsSetURL(int setSlot) const;
    // Never none: a Set without a readable state has the empty one. A state whose asset paths
    // had to be relocated is written back to the Set's file at once.
    CaptureOneAdjustState loadCaptureOneAdjustState(int setSlot);
    // A failed write is returned: callers must not show a change as stored when it is not.
    std::expected<void, std::string> writeCaptureOneAdjustState(
        const CaptureOneAdjustState& state, const std::filesystem::path& target);
    std::filesystem::path captureOneAdjustSetURL(int setSlot) const;
    CaptureOneAdjustState relocateAdjustAssetPaths(CaptureOneAdjustState state) const;
    // Empty the per-Set folder and delete the older single file.
    void clearLightSettingsTables();
    void clearCaptureOneAdjustStates();
    // When a Set leaves its workspace; the older single files are left alone.
    void removeSetWorkspaceFiles(int setSlot);
    void resetDirectory(const std::filesystem::path& folder, std::string_view operation);

    // Saved workspace presets: "profiles/<mode folder>/<file name>.json" and a copy of the
    // root beside it in "<file name>.assets". Presets directly in "profiles" (an older layout)
    // are read and listed, never written.
    static std::string sanitizedProfileFileName(std::string_view name);
    // Replaces the record and its snapshot together; on failure the former ones stay.
    bool saveProfile(const OrvoSavedProfile& profile);
    std::optional<OrvoSavedProfile> loadSavedProfile(std::string_view name,
                                                     SessionWorkflowMode mode) const;
    bool savedProfileExists(std::string_view name, SessionWorkflowMode mode) const;
    std::optional<std::filesystem::path> savedProfileAssetsURL(std::string_view name,
                                                               SessionWorkflowMode mode) const;
    // Names for display, sorted ignoring case; a record that does not decode shows under its
    // file name.
    std::vector<std::string> loadSavedProfiles(SessionWorkflowMode mode) const;
    std::vector<std::filesystem::path> savedProfileFiles(SessionWorkflowMode mode) const;
    // Where the presets of a mode are written, as the Save and Load prompts show it.
    std::filesystem::path savedProfilesFolderURL(SessionWorkflowMode mode) const {
        return profileModeFolder(mode);
    }

    // A preset load in progress in a workspace: recorded before the load changes anything and
    // removed after its last write, so that a start after a crash can finish it. Hidden in
    // "profiles", so that it is neither listed as a preset nor copied into one.
    std::filesystem::path presetLoadInProgressURL(int workspace) const;
    // False when the record could not be written (the load must not begin then).
    bool beginPresetLoad(const PresetLoadInProgress& load);
    // None when no load of the workspace is in progress. A record that does not decode (or is
    // another workspace's) is kept aside under another name, so that a start neither finishes
    // nor drops a load it cannot read, and the failure names the preset when it can.
    std::expected<std::optional<PresetLoadInProgress>, UnreadablePresetLoad> presetLoadInProgress(
        int workspace);
    void endPresetLoad(int workspace);
    // Everything a load may replace, kept before it writes anything: each file under the root
    // but the presets, logs, bug reports and exports gets a second name (a link, which needs no
    // room for the bytes) in the hidden "profiles/.loading-workspace-<n>-before" folder. A load
    // the disk refused part-way is put back from it: the files it wrote are removed, the kept
    // ones renamed back (neither needs room), and the keep is dropped. A failure to keep is
    // counted as a failed write, and nothing is kept then.
    std::filesystem::path keptBeforePresetLoadURL(int workspace) const;
    std::expected<void, std::string> keepRootBeforePresetLoad(int workspace);
    bool hasRootKeptBeforePresetLoad(int workspace) const;
    std::expected<void, std::string> restoreRootBeforePresetLoad(int workspace);
    void dropRootKeptBeforePresetLoad(int workspace);
    // The same for an edit of several files ("profiles/.<edit>-before"): kept before its first
    // write, put back when the disk refused one of them, dropped once it ended whole. A keep a
    // crash left is put back at the next start, before anything reads the files.
    std::expected<void, std::string> keepRootBeforeEdit(KeptRootEdit edit);
    std::expected<void, std::string> putRootBackBeforeEdit(KeptRootEdit edit);
    void dropRootKeptBeforeEdit(KeptRootEdit edit);

    // Device authorizations; the tokens live in the credential store, never in the file.
    std::vector<HelperDeviceAuthorization> loadHelperDeviceAuthorizations();
    bool saveHelperDeviceAuthorizations(const std::vector<HelperDeviceAuthorization>& list);
    HelperAuthorizationKeychainQuery helperAuthorizationKeychainQuery(
        const std::string& deviceID) const;
    std::optional<std::string> readHelperAuthorizationToken(const std::string& deviceID);
    bool writeHelperAuthorizationToken(const std::string& token, const std::string& deviceID);

    // Legacy storage: merges the first legacy folder that exists into the root, adding only
    // what the root lacks and skipping hidden items and symbolic links; the legacy folder is
    // never changed. Each file is copied atomically by the one write rule, so a copy cut short
    // leaves no part; a merge the disk refuses part-way removes every file and folder it added,
    // leaving the root as it was, and says why.
    static std::expected<void, std::string> migrateLegacyStorage(
        const std::filesystem::path& applicationSupportURL, const std::filesystem::path& rootURL,
        const StoredFileWriting& writing = {});
    // `added` gets each file and folder the merge made, in the order it made them.
    static std::expected<void, std::string> mergeLegacyItem(
        const std::filesystem::path& source, const std::filesystem::path& target,
        const StoredFileWriting& writing, std::vector<std::filesystem::path>& added);
    // Why this start could not bring the earlier release's data over because the disk refused
    // it (full, out of quota, read-only; the root holds none of it then): a start must not go
    // on without it, or its defaults would be saved in its place.
    const std::optional<StorageWriteFailure>& legacyMigrationFailure() const {
        return legacyMigrationFailure_;
    }

    // Every failed write of the store is counted and the latest one kept, so that an operation
    // that writes several files can tell whether any of them failed and say so once (see
    // StorageWriteWatch). A write that succeeds clears nothing: the count only grows.
    std::uint64_t failedWriteCount() const { return failedWriteCount_; }
    const std::optional<StorageWriteFailure>& lastWriteFailure() const { return lastWriteFailure_; }
    // Every write of the store and of the stores writing with storedFileWriting() is numbered
    // in order, and the number of the latest that failed and of the latest that was saved kept
    // (0 for none), so that a strip can tell that a write succeeded after a failure it said.
    std::uint64_t writeSerial() const { return writeSerial_; }
    std::uint64_t lastFailedWriteSerial() const { return lastFailedWriteSerial_; }
    std::uint64_t lastSavedWriteSerial() const { return lastSavedWriteSerial_; }
    // Told after each such write, saved or failed.
    platform::Observable& writeOutcomes() { return writeOutcomes_; }
    // The stored files this start set aside: a FIFO, socket or device at a store's name, a file
    // over the size limit, one that holds no JSON at all (empty, a NUL, text that is not UTF-8,
    // JSON cut short) or JSON its reader does not decode is renamed to its ".unreadable" name
    // before any store reads, for every store alike, so that the defaults shown in its place
    // are never written over what it held.
    const std::vector<UnreadableStoredFile>& unreadableAtStart() const {
        return unreadableAtStart_;
    }
    // A file outside the root that the start set aside likewise (the configuration's defaults),
    // said with the store's own.
    void noteUnreadableAtStart(UnreadableStoredFile file);
    // Why the storage root cannot take a new file now (its disk full or read-only, the folder
    // not writable), or none when it can, as far as the system tells without writing.
    std::optional<StorageWriteProblem> rootWriteProblem() const;

    // What the store tells between write steps; the library stores on the same root tell the
    // same observer.
    const platform::WriteStepObserver& writeStepObserver() const { return writeStepObserver_; }
    // What the feature stores on the same root write with, so that their files follow the rule
    // the store's own follow (writeStoredFile).
    StoredFileWriting storedFileWriting();

    // Removes a file or folder, ignoring every failure.
    static void removeQuietly(const std::filesystem::path& item);

private:
    // Whether bytes already on disk are a readable form of the target's record; an unreadable
    // file is kept aside before it is first written over.
    using ReadableCheck = std::function<bool(std::string_view bytes)>;

    template <typename T>
    static std::expected<std::string, std::string> encode(const T& value);
    std::expected<void, std::string> writeEncoded(
        const std::expected<std::string, std::string>& encoded, const std::filesystem::path& target,
        const ReadableCheck& isReadable);
    // The same against the target's bytes as the caller read them, so an edit that read the
    // file costs no second read.
    std::expected<void, std::string> writeEncoded(
        const std::expected<std::string, std::string>& encoded, const std::filesystem::path& target,
        const ReadableCheck& isReadable, const std::optional<std::string>& existing);
    template <typename Value>
    SlotMap<Value> updateSlotKeyed(const std::filesystem::path& target,
                                   const SlotMapChange<Value>& change);
    // Replaces the file atomically, first keeping a former file that its reader could not
    // decode beside it; nothing is written when that copy cannot be made.
    std::expected<void, std::string> replaceFile(const std::filesystem::path& target,
                                                 std::string_view bytes,
                                                 const std::optional<std::string>& existing,
                                                 const ReadableCheck& isReadable);
    std::filesystem::path profileModeFolder(SessionWorkflowMode mode) const;
    // Moves a staged preset (its record and snapshot in the staging folder) over the mode
    // folder's; see saveProfile.
    std::expected<void, std::string> switchInStagedProfile(
        const std::filesystem::path& modeFolder, const std::filesystem::path& stagingFolder,
        const std::string& fileName) const;
    void finishInterruptedProfileSaves() const;
    void removeStaleTemporaryFiles() const;
    void removeTokensFromKeptDeviceFiles() const;
    void setAsideUnreadableStoredFiles(const std::vector<StoredFileCheck>& featureFiles);
    std::filesystem::path keptBeforeEditURL(KeptRootEdit edit) const;
    std::expected<void, std::string> keepRootIn(const std::filesystem::path& kept);
    std::expected<void, std::string> putRootBackFrom(const std::filesystem::path& kept);
    void dropKeptRoot(const std::filesystem::path& kept);
    void putBackEditsCutShort();
    void step(std::string_view name, const std::filesystem::path& item) const;
    bool isSharedSessionFile(const std::filesystem::path& target) const;
    bool isHelperAccessFile(const std::filesystem::path& target) const;
    void post(std::string_view name, const std::filesystem::path& file);
    void requireMainThread() const;
    // Whether the store may change anything under the root now; a refusal is counted as a
    // failed write of the target.
    std::expected<void, std::string> admitChange(const std::filesystem::path& target);
    // Counts the failure (the caller logs it where it should be logged); returns it as the
    // write's outcome.
    std::unexpected<std::string> recordWriteFailure(const std::filesystem::path& target,
                                                    const std::string& description);
    void recordWriteSaved();

    platform::NotificationCenter& notificationCenter_;
    platform::CredentialStore& credentialStore_;
    const platform::RunLoop& runLoop_;
    std::string credentialServicePrefix_;
    AdjustAssetPathRelocation relocateAdjustAssetPath_;
    platform::WriteStepObserver writeStepObserver_;
    StoredFileWriteFault writeFault_;
    std::function<std::expected<void, std::string>()> confirmRootHeld_;
    std::uint64_t failedWriteCount_ = 0;
    std::optional<StorageWriteFailure> lastWriteFailure_;
    std::uint64_t writeSerial_ = 0;
    std::uint64_t lastFailedWriteSerial_ = 0;
    std::uint64_t lastSavedWriteSerial_ = 0;
    platform::Observable writeOutcomes_;
    std::vector<UnreadableStoredFile> unreadableAtStart_;
    std::optional<StorageWriteFailure> legacyMigrationFailure_;
    // The older device file's credentials could not be moved yet; said once per run.
    bool credentialMoveFailureLogged_ = false;

    std::filesystem::path rootURL_;
    std::filesystem::path presetsURL_;
    std::filesystem::path assignmentsURL_;
    std::filesystem::path sessionAssignmentsURL_;
    std::filesystem::path setNamesURL_;
    std::filesystem::path setNotesURL_;
    std::filesystem::path setNotesMeasurementsURL_;
    std::filesystem::path settingsURL_;
    std::filesystem::path folderConfigURL_;
    std::filesystem::path lightSettingsURL_;
    std::filesystem::path lightSettingsDirectoryURL_;
    std::filesystem::path captureOneAdjustURL_;
    std::filesystem::path captureOneAdjustDirectoryURL_;
    std::filesystem::path profilesURL_;
    std::filesystem::path helperDeviceAuthorizationsURL_;
};

// Watches the store's writes from its making on: whether any failed since, and the latest
// failure, so that one user action that writes several files reports one failure.
class StorageWriteWatch {
public:
    explicit StorageWriteWatch(const OrvoStorage& storage)
        : storage_(storage), start_(storage.failedWriteCount()) {}

    std::optional<StorageWriteFailure> failure() const {
        if (storage_.failedWriteCount() == start_) {
            return std::nullopt;
        }
        return storage_.lastWriteFailure();
    }

private:
    const OrvoStorage& storage_;
    std::uint64_t start_;
};

}  // namespace lumora
