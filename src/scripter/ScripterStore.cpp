/*
 * Holds the state of the script slots and moves it between the disk, the user and the runner. An
 * import goes through replaceSlotFolder, which builds the new folder aside and swaps it in with
 * installStagedFolder; only then does setScriptURL publish the new path. A run goes through
 * runSlot, which marks the slot as running until the runner's callback clears the mark. Failures
 * are published by presentError, and claimErrorAlert hands an error to one alert at a time.
 */
#include "scripter/ScripterStore.h"

#include <fmt/format.h>

#include "references/DroppedFileURL.h"
#include "text/Text.h"

namespace lumora {

namespace {

// A bundle's path may end with a separator; its name is the last component all the same.
std::filesystem::path scripterStoreWithoutTrailingSeparator(std::filesystem::path path) {
    // "/a/Run.scptd/" has no filename and becomes "/a/Run.scptd". The root "/" has none either but
    // stays as it is, since there is nothing to cut off.
    if (!path.has_filename() && path.has_parent_path() && path != path.root_path()) {
        path = path.parent_path();
    }
    return path;
}

bool scripterStoreIsSupported(const std::filesystem::path& file) {
    auto extension = file.extension().string();
    if (extension.empty()) {
        return false;
    }
    // Dropping the dot and the case makes "Run.SCPT" match "scpt". A file named just ".scpt" has
    // no extension by the library's rule and was refused above.
    return ScripterStore::supportedExtensions().contains(text::lowercased(extension.substr(1)));
}

}  // namespace

// The initializers rely on the member order: ownFileManager_ must exist before files_, which
// refers to it when the services bring no file manager.
ScripterStore::ScripterStore(ScripterStoreServices services)
    : folder_(std::move(services.scripterFolder)),
      runLoop_(services.runLoop),
      ownFileManager_(std::move(services.writing)),
      files_(services.fileManager != nullptr ? *services.fileManager : ownFileManager_),
      fileChooser_(services.fileChooser),
      resources_(std::move(services.resources)),
      captureOneScriptsFolder_(std::move(services.captureOneScriptsFolder)),
      runner_(services.scripts, std::move(services.runnerQueue), services.runLoop),
      lifeline_(std::make_shared<ScripterStore*>(this)) {
    // The order matters. Recovery may put slot folders back, so it runs before they are read; the
    // default scripts come last because they need slots_ and heldSlots_ to find the slots they may
    // fill.
    recoverInterruptedReplacements();
    slots_ = loadSlots();
    presets_ = loadPresets();
    installSupportFiles();
    installDefaultScripts();
}

ScripterStore::~ScripterStore() {
    // Dropped before the other members go, so that a callback arriving later finds its weak
    // pointer empty and leaves the store alone.
    lifeline_.reset();
}

const std::set<std::string>& ScripterStore::supportedExtensions() {
    static const std::set<std::string> extensions{"applescript", "scpt", "scptd"};
    return extensions;
}

std::filesystem::path ScripterStore::slotFolder(int index) const {
    return folder_ / ("Slot " + std::to_string(index + 1));
}

ScripterStore::ScripterWorkFolders ScripterStore::workFolders(std::string_view prefix) const {
    const auto uuid = Uuid::random().string();
    return {.staging = folder_ / (std::string(prefix) + uuid),
            .backup = folder_ / (std::string(prefix) + "backup-" + uuid)};
}

std::vector<ScripterSlot> ScripterStore::loadSlots() const {
    std::vector<ScripterSlot> slots;
    for (int index = 0; index < slotCount; ++index) {
        slots.push_back(loadSlot(index));
    }
    return slots;
}

ScripterSlot ScripterStore::loadSlot(int index) const {
    ScripterSlot slot{.id = index};
    for (const auto& entry : ScripterFileManager::visibleEntries(slotFolder(index))) {
        // The first supported entry wins; without one the slot stays empty.
        if (scripterStoreIsSupported(entry)) {
            slot.scriptURL = entry;
            break;
        }
    }
    return slot;
}

void ScripterStore::setScriptURL(int index, std::optional<std::filesystem::path> url) {
    // An unchanged path causes no notification. The index is not checked here, so callers must
    // pass a valid one.
    if (slots_[index].scriptURL == url) {
        return;
    }
    slots_[index].scriptURL = std::move(url);
    changes_.notifyChanged();
}

std::filesystem::path ScripterStore::scriptPanelStartFolderURL() const {
    std::error_code error;
    // The error_code overload returns false for a missing folder or a failed lookup instead of
    // throwing. The parent folder is then used without a check of its own.
    if (std::filesystem::is_directory(captureOneScriptsFolder_, error)) {
        return captureOneScriptsFolder_;
    }
    return captureOneScriptsFolder_.parent_path();
}

void ScripterStore::chooseScript(int index) {
    if (!isSlotIndex(index)) {
        return;
    }
    std::vector<std::string> extensions(supportedExtensions().begin(), supportedExtensions().end());
    fileChooser_.choose(
        platform::FileChooserRequest{
            .kind = platform::FileChooserRequest::Kind::file,
            .title = "Choose Script for Slot " + std::to_string(index + 1),
            .prompt = "Assign Script",
            .startFolder = scriptPanelStartFolderURL(),
            .allowedExtensions = extensions,
            .packageExtensions = {"scptd"},
        },
        [weak = std::weak_ptr<ScripterStore*>(lifeline_),
         index](std::optional<std::filesystem::path> chosen) {
            // The chooser may answer after the store is gone, hence the weak pointer. An answer
            // without a path changes nothing.
            const auto self = weak.lock();
            if (self && chosen) {
                (*self)->importScript(*chosen, index);
            }
        });
}

void ScripterStore::importScriptURL(std::string_view url, int index) {
    if (!isSlotIndex(index)) {
        return;
    }
    const auto file = lumora::droppedFileURL(url);
    if (!file) {
        presentError("Script Wasn't Assigned",
                     "Only a script file stored on this computer can be assigned to a slot.");
        return;
    }
    importScript(*file, index);
}

void ScripterStore::importScript(const std::filesystem::path& file, int index) {
    if (!isSlotIndex(index)) {
        return;
    }
    // A bundle may arrive as "/a/Run.scptd/". With the separator it would have no filename, so no
    // extension either, and would fail the check below.
    const auto source = scripterStoreWithoutTrailingSeparator(file.lexically_normal());
    if (!scripterStoreIsSupported(source)) {
        presentError("Unsupported Script",
                     "Choose an AppleScript file ending in .scpt, .scptd, or .applescript.");
        return;
    }
    auto installed = assignScript(source, index);
    if (!installed) {
        presentError("Script Wasn't Assigned", installed.error().localizedDescription);
        return;
    }
    setScriptURL(index, *installed);
}

std::expected<std::filesystem::path, ScripterError> ScripterStore::assignScript(
    const std::filesystem::path& source, int index) {
    // The name stays relative: it places the copy in the staging folder here, and
    // replaceSlotFolder joins it to the slot's final path afterwards.
    const auto name = scripterStoreWithoutTrailingSeparator(source).filename();
    return replaceSlotFolder(index,
                             [&](const std::filesystem::path& staging)
                                 -> std::expected<std::filesystem::path, std::string> {
                                 // The copy is taken before the old slot folder is moved, so a
                                 // file inside that very folder can be assigned to its slot again.
                                 if (auto copied = files_.copyItem(source, staging / name);
                                     !copied) {
                                     return std::unexpected(copied.error());
                                 }
                                 return name;
                             });
}

std::expected<std::filesystem::path, ScripterError> ScripterStore::replaceSlotFolder(
    int index, const std::function<std::expected<std::filesystem::path, std::string>(
                   const std::filesystem::path& staging)>& fill) {
    if (auto created = files_.createFolder(folder_); !created) {
        return std::unexpected(ScripterError::files(created.error()));
    }
    const auto work = workFolders(".slot-" + std::to_string(index + 1) + "-");
    if (auto created = files_.createFolder(work.staging); !created) {
        return std::unexpected(ScripterError::files(created.error()));
    }
    // The slot itself is untouched until this succeeds, so a failure only has the staging folder
    // to remove.
    auto name = fill(work.staging);
    if (!name) {
        (void)files_.removeItem(work.staging);
        return std::unexpected(ScripterError::files(name.error()));
    }
    const auto slot = slotFolder(index);
    if (auto installed = installStagedFolder(work, slot); !installed) {
        return std::unexpected(installed.error());
    }
    return slot / *name;
}

std::expected<void, ScripterError> ScripterStore::installStagedFolder(
    const ScripterWorkFolders& work, const std::filesystem::path& target) {
    const auto failStaged = [&](std::string error) {
        (void)files_.removeItem(work.staging);
        return std::unexpected(ScripterError::files(std::move(error)));
    };
    // The staging folder is complete by now. The backup that the first move makes says so to a
    // start after a crash between the two moves, which then finishes the switch.
    const bool hadTarget = ScripterFileManager::itemExists(target);
    if (hadTarget) {
        if (auto moved = files_.moveItem(target, work.backup); !moved) {
            return failStaged(moved.error());
        }
    }
    if (auto moved = files_.moveItem(work.staging, target); !moved) {
        // The old folder goes back only when there was one and the failed move left its place
        // free; otherwise it would collide with what is there.
        if (hadTarget && !ScripterFileManager::itemExists(target)) {
            (void)files_.moveItem(work.backup, target);
        }
        return failStaged(moved.error());
    }
    if (hadTarget) {
        // A backup that cannot be removed stays behind as a hidden folder until the next start.
        (void)files_.removeItem(work.backup);
    }
    return {};
}

void ScripterStore::clearSlot(int index) {
    if (!isSlotIndex(index)) {
        return;
    }
    const auto slot = slotFolder(index);
    if (ScripterFileManager::itemExists(slot)) {
        // The published path is cleared only once the folder is gone, so after a failed removal
        // the slot still shows its script.
        if (auto removed = files_.removeItem(slot); !removed) {
            presentError("Script Wasn't Removed", removed.error());
            return;
        }
    }
    setScriptURL(index, std::nullopt);
}

void ScripterStore::runSlot(int index) {
    if (!isSlotIndex(index)) {
        return;
    }
    const auto script = slots_[index].scriptURL;
    // Tested before the running check, so an empty slot can be given a script even while another
    // one runs.
    if (!script) {
        chooseScript(index);
        return;
    }
    if (runningSlotID_) {
        return;
    }
    // Set before the runner is called: from here until the callback resets it, further starts are
    // refused.
    runningSlotID_ = index;
    changes_.notifyChanged();
    runner_.run(*script, [weak = std::weak_ptr<ScripterStore*>(lifeline_)](
                             std::expected<void, ScripterExecutionError> outcome) {
        const auto self = weak.lock();
        if (!self) {
            return;
        }
        auto& store = **self;
        // Reset before presentError, which notifies by itself, so that observers see the idle slot
        // and the error in the same notification.
        store.runningSlotID_.reset();
        if (!outcome) {
            store.presentError("Script Couldn't Run", outcome.error().text);
        } else {
            store.changes_.notifyChanged();
        }
    });
}

std::vector<OrvoHelperScripterSlot> ScripterStore::helperScripterSlots() const {
    std::vector<OrvoHelperScripterSlot> list;
    for (const auto& slot : slots_) {
        list.push_back(helperScripterSlot(slot));
    }
    return list;
}

OrvoHelperScripterSlot ScripterStore::helperScripterSlot(const ScripterSlot& slot) const {
    return OrvoHelperScripterSlot{.id = slot.id,
                                  .title = slot.displayName(),
                                  .isAssigned = slot.hasScript(),
                                  .isRunning = runningSlotID_ == slot.id};
}

ScripterHelperRunResult ScripterStore::runSlotFromHelper(std::int64_t index) {
    // The wide index is checked before it is cast to int, so that a huge value is not narrowed
    // into a valid slot number.
    if (!isSlotIndex(index)) {
        return {false, "That Scripter slot is no longer available."};
    }
    // runSlot would ignore this request without a word, so it is answered here. The same goes for
    // the empty slot below, for which runSlot would open the file panel on the computer.
    if (runningSlotID_) {
        return {false, "Another Scripter script is already running on the computer."};
    }
    const auto& slot = slots_[static_cast<std::size_t>(index)];
    if (!slot.hasScript()) {
        return {false, fmt::format("Assign a script to Slot {} on the computer first.", index + 1)};
    }
    const auto name = slot.displayName();
    runSlot(static_cast<int>(index));
    return {true, "Running " + name + " on the computer"};
}

void ScripterStore::presentError(std::string title, std::string message) {
    // Replaces an error that is still unanswered. The fresh id keeps a claim on the old error from
    // counting for the new one.
    presentedError_ = ScripterPresentedError{
        .id = Uuid::random(), .title = std::move(title), .message = std::move(message)};
    changes_.notifyChanged();
}

void ScripterStore::dismissPresentedError(const Uuid& id) {
    // The claim is given up even when a newer error has meanwhile replaced this one; that newer
    // error stays.
    if (claimedAlertID_ == id) {
        claimedAlertID_.reset();
    }
    if (!presentedError_ || presentedError_->id != id) {
        return;
    }
    presentedError_.reset();
    changes_.notifyChanged();
}

bool ScripterStore::claimErrorAlert(const Uuid& id) {
    // Refuses an error that was replaced or dismissed as well as one already claimed. A claim left
    // from an older error does not block this one and is overwritten.
    if (!presentedError_ || presentedError_->id != id || claimedAlertID_ == id) {
        return false;
    }
    claimedAlertID_ = id;
    return true;
}

void ScripterStore::releaseErrorAlert(const Uuid& id) {
    // An alert that closes late must not release the claim that another alert holds on a newer
    // error.
    if (claimedAlertID_ != id) {
        return;
    }
    claimedAlertID_.reset();
    // Still unanswered: another alert may take it now.
    if (presentedError_ && presentedError_->id == id) {
        changes_.notifyChanged();
    }
}

}  // namespace lumora
