#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "mobile/wire/OrvoHelperScripterSlot.h"
#include "platform/FileChooser.h"
#include "platform/InProcessScriptRunner.h"
#include "platform/Observable.h"
#include "platform/RunLoop.h"
#include "platform/SerialQueue.h"
#include "scripter/ScripterFileManager.h"
#include "scripter/ScripterRecords.h"
#include "scripter/ScripterResources.h"
#include "scripter/ScripterScriptRunner.h"

namespace lumora {

// What the Scripter store is built on.
struct ScripterStoreServices {
    // The Scripter folder (application data / "Lumora" / "Scripter").
    std::filesystem::path scripterFolder;
    platform::RunLoop& runLoop;
    // The queue scripts run on, one at a time.
    std::unique_ptr<platform::SerialQueue> runnerQueue;
    platform::InProcessScriptRunner& scripts;
    platform::FileChooser& fileChooser;
    ScripterResourceLookup resources;
    // Capture One's scripts folder, where the open panel starts when it exists.
    std::filesystem::path captureOneScriptsFolder;
    // None: the local file system, written by this rule (the data folder's).
    ScripterFileManager* fileManager = nullptr;
    StoredFileWriting writing;
};

// The six Scripter slots, their presets, the one script that may be running and the error
// waiting to be shown. One store serves the whole process (both strips and the mobile helper);
// main thread only. Each slot keeps a private copy of its script in a folder of its own, so a
// slot keeps working when the user moves the file they assigned. The store never fails to its
// callers: what goes wrong is published as `presentedError`.
class ScripterStore {
public:
    static constexpr int slotCount = 6;

    // Finishes or undoes what a replacement cut short by a crash left, reads the slots and
    // presets, brings the support script up to date and fills empty slots with the default
    // scripts.
    explicit ScripterStore(ScripterStoreServices services);
    ~ScripterStore();
    ScripterStore(const ScripterStore&) = delete;
    ScripterStore& operator=(const ScripterStore&) = delete;

    // Fires after any published field changed.
    platform::Observable& changes() { return changes_; }

    // Always six, ids 0 to 5 in order. (Not named `slots`: Qt takes that word for a macro.)
    const std::vector<ScripterSlot>& slotList() const { return slots_; }
    // Sorted by name.
    const std::vector<ScripterPreset>& presets() const { return presets_; }
    std::optional<int> runningSlotID() const { return runningSlotID_; }
    const std::optional<ScripterPresentedError>& presentedError() const { return presentedError_; }

    // "applescript", "scpt", "scptd".
    static const std::set<std::string>& supportedExtensions();
    const std::filesystem::path& scripterFolderURL() const { return folder_; }
    std::vector<ScripterSlot> loadSlots() const;
    ScripterSlot loadSlot(int index) const;

    // ---- Slots
    // Shows the open panel for the slot and assigns the chosen file.
    void chooseScript(int index);
    std::filesystem::path scriptPanelStartFolderURL() const;
    // Checks the file's extension and copies it into the slot.
    void importScript(const std::filesystem::path& file, int index);
    // The same for a dropped URL: only a local file URL reaches a copy.
    void importScriptURL(std::string_view url, int index);
    // Replaces the slot's folder by one holding a copy of the source; the installed copy.
    std::expected<std::filesystem::path, ScripterError> assignScript(
        const std::filesystem::path& source, int index);
    void clearSlot(int index);

    // ---- Running
    // Runs the slot's script; an empty slot opens the open panel instead; while any script runs
    // a click on a slot with a script does nothing.
    void runSlot(int index);

    // ---- Presets
    std::vector<ScripterPreset> loadPresets() const;
    // The typed name cleaned into a folder name.
    static std::expected<std::string, ScripterError> validatedPresetName(std::string_view typed);
    void savePreset(std::string_view typed);
    std::expected<void, ScripterError> writePreset(std::string_view typed);
    void loadPreset(const std::string& name);
    std::expected<void, ScripterError> restorePreset(const std::string& name);

    // ---- Default and support scripts
    void installSupportFiles();
    void installDefaultScripts();
    std::filesystem::path supportScriptURL() const;

    // ---- Mobile helper
    std::vector<OrvoHelperScripterSlot> helperScripterSlots() const;
    OrvoHelperScripterSlot helperScripterSlot(const ScripterSlot& slot) const;
    // Starts the slot for a paired device, or says why not; never waits for the script.
    ScripterHelperRunResult runSlotFromHelper(std::int64_t index);

    // ---- The alert
    void presentError(std::string title, std::string message);
    // Clears the error when it is still the one with this id (OK on its alert).
    void dismissPresentedError(const Uuid& id);
    // True the first time it is asked for an error id: only one alert shows each error,
    // whichever strip asks first.
    bool claimErrorAlert(const Uuid& id);
    // An alert that closed without OK (its view went away): the error may show again.
    void releaseErrorAlert(const Uuid& id);

private:
    // A replacement's hidden folders: the new content built aside, and the old content moved
    // aside. Both names carry the same UUID, so that a start can tell which backup belongs to
    // which staging folder; a backup exists only once its staging folder is complete.
    struct ScripterWorkFolders {
        std::filesystem::path staging;
        std::filesystem::path backup;
    };

    std::filesystem::path slotFolder(int index) const;
    bool isSlotIndex(std::int64_t index) const { return index >= 0 && index < slotCount; }
    // `prefix` + UUID and `prefix` + "backup-" + the same UUID.
    ScripterWorkFolders workFolders(std::string_view prefix) const;
    // Replaces the slot's folder as a whole by a staging folder that `fill` fills.
    std::expected<std::filesystem::path, ScripterError> replaceSlotFolder(
        int index, const std::function<std::expected<std::filesystem::path, std::string>(
                       const std::filesystem::path& staging)>& fill);
    // Puts the staging folder in the target's place; the old target is moved aside and removed
    // once the new one is in. On failure the old target is back and the staging folder gone.
    std::expected<void, ScripterError> installStagedFolder(const ScripterWorkFolders& work,
                                                           const std::filesystem::path& target);
    // Run at start, before the slots are read: finishes every replacement that a crash cut
    // short after it had moved old content aside, gives a slot without a folder the newest
    // folder set aside for it, and then removes every staging and backup folder. Slots left
    // without a folder while something could not be recovered are held: the default scripts
    // never fill them, and the hidden folders stay for the next start to try again.
    void recoverInterruptedReplacements();
    void setScriptURL(int index, std::optional<std::filesystem::path> url);

    std::filesystem::path folder_;
    platform::RunLoop& runLoop_;
    ScripterFileManager ownFileManager_;
    ScripterFileManager& files_;
    platform::FileChooser& fileChooser_;
    ScripterResourceLookup resources_;
    std::filesystem::path captureOneScriptsFolder_;
    ScripterScriptRunner runner_;
    platform::Observable changes_;
    std::vector<ScripterSlot> slots_;
    std::vector<ScripterPreset> presets_;
    std::optional<int> runningSlotID_;
    std::optional<ScripterPresentedError> presentedError_;
    std::optional<Uuid> claimedAlertID_;
    // Slots whose folder a recovery at start still owes (by index).
    std::set<int> heldSlots_;
    // Held weakly by the run's completion, which may come after the store is gone.
    std::shared_ptr<ScripterStore*> lifeline_;
};

}  // namespace lumora
