/*
 * Keeps one strip's settings record in step with a file that has several writers. Two records
 * carry the work: the state, which readers see, and agreed_, a snapshot of what the strip last
 * wrote or took in; a single value that differs between them is a change still to be written.
 * Edits go through modifySettings, then persistSettings rereads the file, merges it with the state
 * and writes the result. The take methods run the other way, from the file into the state, without
 * writing. A single value taken from the file must reach both records, or a later write would
 * treat it as this strip's own change.
 */
#include "workspace/settings/SettingsController.h"

#include <algorithm>
#include <tuple>

#include "platform/AtomicFile.h"
#include "platform/Log.h"
#include "storage/OrvoStorage.h"
#include "storage/OrvoStorageValues.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/detail/DockViewModelInternals.h"

namespace lumora {

namespace {

// The values outside the per-workspace entries: one each for both strips and the phone.
constexpr auto settingsSingleValues = std::tuple{
    &OrvoSettings::selectedCameraSlot,
    &OrvoSettings::selectedUtilityPanel,
    &OrvoSettings::selectedSessionPanel,
    &OrvoSettings::visibleCameraSlotCount,
    &OrvoSettings::slotLabelStyle,
    &OrvoSettings::cameraSlotMode,
    &OrvoSettings::sessionWorkflowMode,
    &OrvoSettings::multiWindowEnabled,
    &OrvoSettings::autoPilotEnabled,
    &OrvoSettings::keepAboveOtherWindows,
    &OrvoSettings::dockEdge,
    &OrvoSettings::windowStackingMode,
    &OrvoSettings::themeColor,
    &OrvoSettings::referenceFileScope,
    &OrvoSettings::folderRefreshCadence,
    &OrvoSettings::allowMobileHelperChanges,
    &OrvoSettings::watchConnectionMode,
    &OrvoSettings::appLanguage,
    &OrvoSettings::moodboardWatchesCaptureOneAlbum,
    &OrvoSettings::moodboardCaptureOneAlbumID,
    &OrvoSettings::moodboardCaptureOneAlbumIDs,
    &OrvoSettings::lastExposureBracketOptions,
    &OrvoSettings::lastFocusBracketOptions,
    &OrvoSettings::lastPlateCaptureOptions,
};

// Of those, the ones every strip shows as the file has them. Not here: the panels, which are
// each window's own view; the Lock switch, which belongs to the strip that drives the camera;
// the window behaviour and edge, which the windows take in on their own notice; the access
// switch, which has a reload of its own.
constexpr auto settingsTakenValues = std::tuple{
    &OrvoSettings::sessionWorkflowMode,
    &OrvoSettings::multiWindowEnabled,
    &OrvoSettings::selectedCameraSlot,
    &OrvoSettings::visibleCameraSlotCount,
    &OrvoSettings::slotLabelStyle,
    &OrvoSettings::cameraSlotMode,
    &OrvoSettings::themeColor,
    &OrvoSettings::referenceFileScope,
    &OrvoSettings::folderRefreshCadence,
    &OrvoSettings::watchConnectionMode,
    &OrvoSettings::appLanguage,
    &OrvoSettings::moodboardWatchesCaptureOneAlbum,
    &OrvoSettings::moodboardCaptureOneAlbumID,
    &OrvoSettings::moodboardCaptureOneAlbumIDs,
    &OrvoSettings::lastExposureBracketOptions,
    &OrvoSettings::lastFocusBracketOptions,
    &OrvoSettings::lastPlateCaptureOptions,
};

// The fold over the comma operator visits the members in tuple order. Their types differ, so the
// callback has to be generic. A value added to one of the tuples is picked up by the loops over
// that tuple without further code.
template <typename Members, typename Each>
void forEachSettingsValue(const Members& members, Each each) {
    std::apply([&](auto... member) { (each(member), ...); }, members);
}

}  // namespace

// With no readable file the strip starts from the defaults. The snapshot starts equal to the
// state, so no value counts as changed yet. The context, storage and role are held by reference
// and must outlive the controller; selectedSetSlot is stored here but not called.
SettingsController::SettingsController(const WorkspaceContext& context, OrvoStorage& storage,
                                       const DockViewModelRole& role,
                                       std::function<int()> selectedSetSlot)
    : context_(context),
      storage_(storage),
      role_(role),
      selectedSetSlot_(std::move(selectedSetSlot)) {
    state_.orvoSettings = readStoredSettings().value_or(OrvoSettings{});
    agreed_ = state_.orvoSettings;
}

SettingsAccess SettingsController::access() {
    // The functions capture this controller, so the returned access must not be used after it is
    // gone. What read returns is the live record, not a copy, and later changes show through it.
    return SettingsAccess{
        .read = [this]() -> const OrvoSettings& { return state_.orvoSettings; },
        .changeAndStore =
            [this](const std::function<void(OrvoSettings&)>& change) {
                return changeAndStore(change);
            },
        .changeAndTryStore =
            [this](const std::function<void(OrvoSettings&)>& change) {
                // Unlike changeAndStore, a failed write does not undo the change here. The single
                // values it touched still differ from agreed_, so the next write that succeeds
                // carries them to the file.
                modifySettings(change);
                (void)persistSettings();
            },
    };
}

void SettingsController::restore(OrvoSettings settings) {
    // The snapshot is left alone, so a restored single value that differs from it counts as this
    // strip's own change at the next write.
    state_.orvoSettings.takeChanges(settings);
}

void SettingsController::modifySettings(const std::function<void(OrvoSettings&)>& change) {
    // The change is made on a copy and only what it changed is taken into the record, which
    // stays in place: a reader's reference into a field the change leaves alone stays valid.
    auto settings = state_.orvoSettings;
    change(settings);
    // A change that sets what the record already holds takes nothing in and announces nothing.
    if (state_.orvoSettings.takeChanges(settings)) {
        context_.announceChange();
    }
}

std::expected<void, std::string> SettingsController::changeAndStore(
    const std::function<void(OrvoSettings&)>& change) {
    // The whole record is kept, because the change is a free function and may touch any field.
    const auto before = state_.orvoSettings;
    modifySettings(change);
    auto written = persistSettings();
    if (!written) {
        // A failed write has not moved agreed_, so after this step the same values count as
        // unwritten as before the call. If the change altered something, listeners hear of it
        // twice: once made, once undone.
        revert(before);
    }
    return written;
}

void SettingsController::revert(const OrvoSettings& before) {
    if (state_.orvoSettings.takeChanges(before)) {
        context_.announceChange();
    }
}

std::optional<OrvoSettings> SettingsController::readStoredSettings(bool* undecodable) const {
    auto settings = storage_.readStoredValue<OrvoSettings>(storage_.settingsURL());
    // The second read runs only for a caller that asks. Bytes that can be read but gave no record
    // mean an undecodable file; a missing file leaves the flag false.
    if (undecodable) {
        *undecodable = !settings && platform::readWholeFile(storage_.settingsURL()).has_value();
    }
    return settings;
}

// Repairs the lists first, since the selections, Locks and next slot are all derived from them.
// For example, lists 1: [3, 3, 7] and 2: [7] become [3, 7] and, as 7 is taken and nothing is left,
// [1], the smallest free slot. A stored selection of 7 for workspace 2 then falls back to 1, and
// the next storage slot becomes at least 8.
void SettingsController::normalizeRestoredWorkspace() {
    auto settings = state_.orvoSettings;
    std::set<int> used;
    SlotMap<std::vector<int>> lists;
    // A slot listed by both workspaces stays with workspace 1.
    for (int workspace : {1, 2}) {
        std::vector<int> kept;
        for (int slot : detail::listOrEmpty(settings.sessionSetSlots, workspace)) {
            // A slot dropped because the list is full is not marked as used, so workspace 2 may
            // still keep it if it lists it too.
            if (detail::isStorageSlot(slot) && !used.contains(slot) &&
                static_cast<int>(kept.size()) < DockViewModel::maxSetSlots) {
                kept.push_back(slot);
                used.insert(slot);
            }
        }
        if (kept.empty()) {
            // An empty list must not remain: list.front() and used.rbegin() below both need at
            // least one slot.
            kept.push_back(firstUnusedSetSlot(used));
            used.insert(kept.back());
        }
        lists[workspace] = kept;
    }
    settings.sessionSetSlots = lists;
    settings.normalizeSetDisplayNumbers();

    SlotMap<int> selections;
    for (int workspace : {1, 2}) {
        const auto& list = lists[workspace];
        auto stored = settings.selectedSetSlotBySession.find(workspace);
        selections[workspace] = stored != settings.selectedSetSlotBySession.end() &&
                                        detail::contains(list, stored->second)
                                    ? stored->second
                                    : list.front();
    }
    settings.selectedSetSlotBySession = selections;
    // The single selected slot follows this strip's own workspace, while the map keeps a selection
    // for both.
    settings.selectedSetSlot = selections[workspaceNumber()];
    settings.visibleSetSlotCount = detail::visibleSetCount(settings);
    // Camera slots restart at 1. Where agreed_ holds another number, the difference marks the 1 as
    // this strip's change, so the write below puts it in the file too.
    settings.visibleCameraSlotCount = 1;
    settings.selectedCameraSlot = 1;
    // By now used holds exactly the slots in the two repaired lists, so a Lock on any other slot
    // belongs to no listed Set.
    std::erase_if(settings.lockedSetSlots, [&](int slot) { return !used.contains(slot); });
    // The set is ordered, so its last element is the highest slot in use. The counter may only
    // move up here.
    settings.nextSetStorageSlot = std::max(settings.nextSetStorageSlot, *used.rbegin() + 1);
    state_.orvoSettings.takeChanges(settings);
    context_.announceChange();
    // The repair may have touched either workspace, so the record is written whole; a merging
    // write would keep the file's unrepaired list for the other one. A failed write is not
    // reported, and the repaired state stays in use.
    persistSettings(true, true);
}

void SettingsController::keepOtherWritersValues(OrvoSettings& copy,
                                                const std::optional<OrvoSettings>& stored) const {
    // With nothing readable on disk there is nothing to keep, and the strip's values stand.
    if (!stored) {
        return;
    }
    // A three-way merge for each value. If agreed_ and the state both hold 1 and the file holds 2,
    // this strip changed nothing and 2 is kept. If the state holds 3, that is its own change and 3
    // is written, whatever the file says.
    forEachSettingsValue(settingsSingleValues, [&](auto member) {
        if (state_.orvoSettings.*member == agreed_.*member) {
            copy.*member = (*stored).*member;
        }
    });
}

std::expected<void, std::string> SettingsController::write(const OrvoSettings& copy) {
    auto written = storage_.writeStoredValue(copy, storage_.settingsURL());
    if (written) {
        // The snapshot takes the state, not the copy that was written. The copy may hold another
        // writer's value that the state has not taken in; with that in agreed_, the strip's older
        // value would look like a change of its own and overwrite the file next time.
        agreed_ = state_.orvoSettings;
    }
    return written;
}

std::expected<void, std::string> SettingsController::persistSettings(bool replaceWorkspaceEntries,
                                                                     bool writeWhole,
                                                                     std::optional<int> workspace) {
    // Reread for every write, since another writer may have stored something since the last one.
    // The merge works on a copy and leaves the state as it is.
    const auto storedSettings = readStoredSettings();
    auto copy = state_.orvoSettings;
    // Even a whole write replaces only the Sets' entries: a value another writer changed since
    // this strip last took the file in is not this strip's to undo.
    keepOtherWritersValues(copy, storedSettings);
    if (writeWhole) {
        copy.normalizeSetDisplayNumbers();
        copy.visibleSetSlotCount = detail::visibleSetCount(copy);
        return write(copy);
    }

    // The other strip and the mobile helper write the same file: keep their workspace's
    // entries unless this write is meant to replace them.
    const auto stored = storedSettings.value_or(OrvoSettings{});
    const auto& model = state_.orvoSettings;
    const int target = detail::clampedWorkspace(workspace.value_or(workspaceNumber()));
    auto lists = stored.sessionSetSlots;
    // The file's list stands unless it is missing or empty, and then this strip's fills the gap.
    // With file lists 1: [1, 2] and 2: [] and own lists [1] and [5], the result is [1, 2] and [5];
    // replacing workspace 1 below turns its list into [1].
    for (int number : {1, 2}) {
        if (!lists.contains(number) || lists[number].empty()) {
            if (auto own = model.sessionSetSlots.find(number); own != model.sessionSetSlots.end()) {
                lists[number] = own->second;
            } else {
                lists.erase(number);
            }
        }
    }
    if (replaceWorkspaceEntries) {
        if (auto own = model.sessionSetSlots.find(target); own != model.sessionSetSlots.end()) {
            lists[target] = own->second;
        } else {
            // When replacing, an absent entry counts too: the file's list goes if this strip has
            // none.
            lists.erase(target);
        }
    }
    copy.sessionSetSlots = lists;

    // Display numbers follow the same rule as the lists, except that an entry the file holds
    // stands even when it is empty.
    auto numbers = stored.setDisplayNumbersBySession;
    for (int number : {1, 2}) {
        auto own = model.setDisplayNumbersBySession.find(number);
        if (!numbers.contains(number) && own != model.setDisplayNumbersBySession.end()) {
            numbers[number] = own->second;
        }
    }
    if (replaceWorkspaceEntries) {
        if (auto own = model.setDisplayNumbersBySession.find(target);
            own != model.setDisplayNumbersBySession.end()) {
            numbers[target] = own->second;
        } else {
            numbers.erase(target);
        }
    }
    copy.setDisplayNumbersBySession = numbers;
    // Must come after both the merged lists and the merged numbers are in the copy, since the two
    // may stem from different writers.
    copy.normalizeSetDisplayNumbers();

    auto selections = stored.selectedSetSlotBySession;
    for (int number : {1, 2}) {
        auto own = model.selectedSetSlotBySession.find(number);
        if (!selections.contains(number) && own != model.selectedSetSlotBySession.end()) {
            selections[number] = own->second;
        }
    }
    // The target's selection is written even when its entries are not being replaced, so choosing
    // a Set can be stored without overwriting a list another writer changed.
    if (auto own = model.selectedSetSlotBySession.find(target);
        own != model.selectedSetSlotBySession.end()) {
        selections[target] = own->second;
    } else {
        selections.erase(target);
    }
    copy.selectedSetSlotBySession = selections;

    std::vector<int> targetList;
    if (auto merged = lists.find(target); merged != lists.end()) {
        targetList = merged->second;
    } else if (auto own = model.sessionSetSlots.find(target); own != model.sessionSetSlots.end()) {
        targetList = own->second;
    }
    // The target's merged list decides who speaks for a Lock: the file for slots outside it, this
    // strip for slots in it. With the list [1, 2], file Locks {1, 5} and own Locks {2, 6}, the
    // result is {2, 5}: 1 was unlocked here, 5 is kept, and 6 is not this strip's to set.
    std::set<int> locked;
    for (int slot : stored.lockedSetSlots) {
        if (!detail::contains(targetList, slot)) {
            locked.insert(slot);
        }
    }
    for (int slot : model.lockedSetSlots) {
        if (detail::contains(targetList, slot)) {
            locked.insert(slot);
        }
    }
    copy.lockedSetSlots = locked;
    // The higher counter wins, so a write cannot move it back behind slots another writer has
    // handed out: 8 here and 11 in the file give 11.
    copy.nextSetStorageSlot = std::max(model.nextSetStorageSlot, stored.nextSetStorageSlot);
    copy.visibleSetSlotCount = detail::visibleSetCount(copy);
    // The record has one such field for both strips; a strip that is not primary passes on the
    // file's value.
    copy.selectedSetSlot =
        role_ == DockViewModelRole::primary ? selectedSetSlot_() : stored.selectedSetSlot;
    return write(copy);
}

bool SettingsController::takeSharedSessionState() {
    bool undecodable = false;
    const auto storedSettings = readStoredSettings(&undecodable);
    if (undecodable) {
        // The store keeps the unreadable file aside at its next write; taking the default
        // record in now would drop this strip's Sets, selections and Locks.
        log::line("Lumora skipped a reload of unreadable shared settings");
        return false;
    }
    // A missing file gets this far, and the default record is then taken in as if it had been
    // stored.
    const auto stored = storedSettings.value_or(OrvoSettings{});
    modifySettings([&](OrvoSettings& settings) {
        forEachSettingsValue(settingsTakenValues, [&](auto member) {
            if (settings.*member == agreed_.*member) {
                settings.*member = stored.*member;
            }
        });
        // The workspace entries and Locks are taken without the agreed_ test above, so a change to
        // them must be written before a reload, or the file's entries replace it.
        settings.sessionSetSlots = stored.sessionSetSlots;
        if (settings.setDisplayNumbersBySession != stored.setDisplayNumbersBySession) {
            settings.setDisplayNumbersBySession = stored.setDisplayNumbersBySession;
            settings.normalizeSetDisplayNumbers();
        }
        settings.selectedSetSlotBySession = stored.selectedSetSlotBySession;
        settings.nextSetStorageSlot =
            std::max(settings.nextSetStorageSlot, stored.nextSetStorageSlot);
        settings.visibleSetSlotCount = detail::visibleSetCount(settings);
        settings.lockedSetSlots = stored.lockedSetSlots;
    });
    // Made as a second change because the first edits a copy: a callback that reads the record
    // sees the new lists and selections only once that copy is taken in.
    modifySettings([&](OrvoSettings& settings) { settings.selectedSetSlot = selectedSetSlot_(); });
    // Where the strip now holds what the file holds, that value is no longer a change of its
    // own; the others stay as they were until this strip writes them.
    forEachSettingsValue(settingsSingleValues, [&](auto member) {
        // This runs over all single values, not just the taken ones. A panel that differs from the
        // file keeps its old snapshot, so it is neither changed here nor mistaken for a new edit.
        if (state_.orvoSettings.*member == stored.*member) {
            agreed_.*member = stored.*member;
        }
    });
    return true;
}

void SettingsController::takeHelperAccess() {
    const auto stored = readStoredSettings().value_or(OrvoSettings{});
    // A reference into the live record, which modifySettings updates in place, so the comparison
    // after it sees the new value.
    auto& allowed = state_.orvoSettings.allowMobileHelperChanges;
    // A switch this strip changed but has not written yet is left alone.
    if (stored.allowMobileHelperChanges != allowed && allowed == agreed_.allowMobileHelperChanges) {
        modifySettings([&](OrvoSettings& settings) {
            settings.allowMobileHelperChanges = stored.allowMobileHelperChanges;
        });
    }
    if (allowed == stored.allowMobileHelperChanges) {
        agreed_.allowMobileHelperChanges = allowed;
    }
}

void SettingsController::takeStoredWindowSettings() {
    const auto stored = readStoredSettings().value_or(OrvoSettings{});
    // Both values are taken even over an unwritten change of this strip's own, unlike in the other
    // take methods.
    modifySettings([&](OrvoSettings& settings) {
        settings.windowStackingMode = stored.windowStackingMode;
        settings.dockEdge = stored.dockEdge;
    });
    // Without this the values just taken would differ from the snapshot, and the next write would
    // store them as this strip's changes.
    agreed_.windowStackingMode = stored.windowStackingMode;
    agreed_.dockEdge = stored.dockEdge;
}

}  // namespace lumora
