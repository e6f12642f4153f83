/*
 * Decides which Sets each workspace lists, how they are numbered and which one is selected, all
 * held in the settings record that SettingsController owns. A Set has two numbers: its storage
 * slot, which names its files and stays fixed, and its display number, which gives the label and
 * the order. Adding and removing change the record, persist it and go back to a copy taken before
 * when the disk refuses. Hooks then reload stores, refresh the camera and request the recall, only
 * if the strip's own workspace is concerned. normalizedSetSettings repairs a record so that the
 * lists and the selection agree.
 */
#include "workspace/sets/SetsController.h"

#include <algorithm>
#include <climits>

#include "model/CaptureOneAdjustState.h"
#include "model/OrvoLightSettingsTable.h"
#include "storage/OrvoStorage.h"
#include "storage/OrvoStorageValues.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/detail/DockViewModelInternals.h"
#include "workspace/sets/SetTextsController.h"
#include "workspace/settings/SettingsController.h"

namespace lumora {

namespace {

// Display order: by display number (a Set without one last), then by storage slot.
void sortInDisplayOrder(std::vector<int>& list, const SlotMap<int>& numbers) {
    // A missing number counts as the largest int, which puts that Set behind all numbered ones.
    auto numberOf = [&](int slot) {
        auto found = numbers.find(slot);
        return found == numbers.end() ? INT_MAX : found->second;
    };
    // The slot breaks ties, so Sets with equal or missing numbers still get one definite order.
    std::sort(list.begin(), list.end(), [&](int a, int b) {
        const int left = numberOf(a);
        const int right = numberOf(b);
        return left != right ? left < right : a < b;
    });
}

// A table that nobody changed: six groups holding only their letters and 5600, every column.
bool isUntouchedLightTable(const OrvoLightSettingsTable& table) {
    return table.groupCount == defaultLightGroupCount &&
           table.enabledColumns == OrvoLightSettingsTable::allColumns() &&
           !OrvoLightSettingsTable::hasCustomizedGroups(static_cast<int>(table.groups.size()),
                                                        table.groups);
}

}  // namespace

// The lowest free slot wins: with 1, 2 and 4 used the result is 3. When all are used the last slot
// comes back although it is taken, so a caller that must not share a slot has to check for room
// itself.
int firstUnusedSetSlot(const std::set<int>& used) {
    for (int slot = 1; slot <= DockViewModel::maxSetStorageSlots; ++slot) {
        if (!used.contains(slot)) {
            return slot;
        }
    }
    return DockViewModel::maxSetStorageSlots;
}

// Leaves the list as it is when the slot is out of range, already listed, or the list is full; the
// caller is not told which.
void appendSetSlotIfRoom(int slot, std::vector<int>& list) {
    if (detail::isStorageSlot(slot) && !detail::contains(list, slot) &&
        static_cast<int>(list.size()) < DockViewModel::maxSetSlots) {
        list.push_back(slot);
    }
}

// Of the hooks, only removeSetLibraryCollections is tested before it is called; the others have to
// be set.
SetsController::SetsController(const WorkspaceContext& context, OrvoStorage& storage,
                               SettingsController& settings, SetTextsController& setTexts,
                               const DockViewModelRole& role, SetsHooks hooks)
    : context_(context),
      storage_(storage),
      settings_(settings),
      setTexts_(setTexts),
      role_(role),
      hooks_(std::move(hooks)) {}

// Gives the live record, not a snapshot. Code that may have to undo a change copies it first with
// "const auto before = record()".
const OrvoSettings& SetsController::record() const {
    return settings_.state().orvoSettings;
}

std::vector<int> SetsController::setSlots() const {
    const auto& list = detail::listOrEmpty(record().sessionSetSlots, workspaceNumber());
    // Never returns an empty list: without stored Sets the common selection stands in. It reads
    // the field directly, because selectedSetSlot() itself calls setSlots().
    if (list.empty()) {
        return {record().selectedSetSlot};
    }
    return list;
}

// The workspace's own selection goes before the common one, and the result is always a member of
// setSlots(). With a stored 7 and a list of 1 and 3, the answer is 1.
int SetsController::selectedSetSlot() const {
    const auto& settings = record();
    auto stored = settings.selectedSetSlotBySession.find(workspaceNumber());
    const int candidate = stored != settings.selectedSetSlotBySession.end()
                              ? stored->second
                              : settings.selectedSetSlot;
    const auto slots = setSlots();
    return detail::contains(slots, candidate) ? candidate : slots.front();
}

// Works for either workspace, so it does not fall back on the common selectedSetSlot, which
// belongs to the strip's own. An unlisted selection gives the first Set of the list, and an empty
// list gives slot 1 for workspace 1 and slot 2 for workspace 2.
int SetsController::selectedSetSlot(int workspace) const {
    const auto& settings = record();
    const auto& list = detail::listOrEmpty(settings.sessionSetSlots, workspace);
    if (auto stored = settings.selectedSetSlotBySession.find(workspace);
        stored != settings.selectedSetSlotBySession.end() &&
        detail::contains(list, stored->second)) {
        return stored->second;
    }
    if (!list.empty()) {
        return list.front();
    }
    return workspace < 2 ? 1 : workspace;
}

std::optional<int> SetsController::workspaceSlot(int setSlot) const {
    for (const auto& [workspace, list] : record().sessionSetSlots) {
        if (detail::contains(list, setSlot)) {
            return workspace;
        }
    }
    return std::nullopt;
}

int SetsController::selectedSetWorkspace() const {
    // The fallback covers a selection that no list contains, which happens while the lists are
    // still empty.
    return workspaceSlot(selectedSetSlot()).value_or(workspaceNumber());
}

std::vector<int> SetsController::allSetSlots() const {
    const auto& settings = record();
    if (settings.sessionWorkflowMode != SessionWorkflowMode::multi) {
        return setSlots();
    }
    // A copy, since the second workspace's Sets are appended to it; the record stays untouched.
    auto slots = detail::listOrEmpty(settings.sessionSetSlots, 1);
    const auto& second = detail::listOrEmpty(settings.sessionSetSlots, 2);
    slots.insert(slots.end(), second.begin(), second.end());
    return slots;
}

// Numbers are kept per workspace, so the slot's workspace is looked up first. A slot that is
// unlisted or has no number reads as 1, which is why callers read the number before they take a
// Set out of the record.
int SetsController::displayNumber(int setSlot) const {
    const auto workspace = workspaceSlot(setSlot);
    if (!workspace) {
        return 1;
    }
    const auto& numbers = record().setDisplayNumbersBySession;
    auto own = numbers.find(*workspace);
    if (own == numbers.end()) {
        return 1;
    }
    auto number = own->second.find(setSlot);
    return number == own->second.end() ? 1 : number->second;
}

std::string SetsController::setSlotLabel(int setSlot) const {
    return record().slotLabelStyle + " " + std::to_string(displayNumber(setSlot));
}

bool SetsController::hasSavedCameraSettings(int setSlot) const {
    return hooks_.hasSavedCameraSettings(setSlot);
}

// Asks the cheap sources first and reads the Set's files only when those hold nothing. A name
// alone does not count, because addSet stores one for each Set it adds.
bool SetsController::hasSavedSetInformation(int setSlot) const {
    if (hooks_.hasSavedCameraSettingsInAnySession(setSlot)) {
        return true;
    }
    const auto& texts = setTexts_.state();
    if (texts.setNotes.contains(setSlot) || texts.setNotesMeasurements.contains(setSlot)) {
        return true;
    }
    // What the Set's files hold, which the removal deletes; every change is stored at once.
    if (auto table = storage_.loadLightSettingsTable(setSlot);
        table && !isUntouchedLightTable(*table)) {
        return true;
    }
    auto adjust =
        storage_.readStoredValue<CaptureOneAdjustState>(storage_.captureOneAdjustSetURL(setSlot));
    // A stored state equal to the empty one counts as nothing saved, just like a missing one.
    return adjust && *adjust != CaptureOneAdjustState::empty();
}

// Hands out a slot that is in no workspace's list and not reserved, moves the stored starting
// point past it and empties it. There must be a free slot: otherwise the last one would be
// returned and cleared while in use, which is why addSet counts the listed slots beforehand.
int SetsController::takeNextSetStorageSlot(const std::set<int>& reserved) {
    std::set<int> used = reserved;
    for (const auto& [workspace, list] : record().sessionSetSlots) {
        used.insert(list.begin(), list.end());
    }
    // The stored value may be one past the last slot, after that one was handed out, and is
    // brought back into range here.
    const int start = std::clamp(record().nextSetStorageSlot, 1, DockViewModel::maxSetStorageSlots);
    int result = DockViewModel::maxSetStorageSlots;
    for (int offset = 0; offset < DockViewModel::maxSetStorageSlots; ++offset) {
        // Walks the slots as a ring. With 100 slots and a start of 100, offset 0 gives 99 % 100 +
        // 1 = 100 and offset 1 gives 100 % 100 + 1 = 1.
        const int candidate = (start - 1 + offset) % DockViewModel::maxSetStorageSlots + 1;
        if (!used.contains(candidate)) {
            result = candidate;
            break;
        }
    }
    settings_.modifySettings([&](OrvoSettings& settings) {
        settings.nextSetStorageSlot = std::min(result + 1, DockViewModel::maxSetStorageSlots + 1);
    });
    clearSetStorageSlot(result);
    return result;
}

void SetsController::clearSetStorageSlot(int slot) {
    // A freed slot keeps its files until it is handed out again; a new Set must not inherit
    // the old Set's notes, table, adjust state or saved camera settings.
    setTexts_.removeSetTexts(slot);
    hooks_.forgetSavedCameraSettings(slot);
    // A Lock is stored by slot number, so it would pass to the next Set in this slot. The test
    // avoids a settings change when there is no Lock.
    if (record().lockedSetSlots.contains(slot)) {
        settings_.modifySettings(
            [slot](OrvoSettings& settings) { settings.lockedSetSlots.erase(slot); });
    }
    storage_.removeSetWorkspaceFiles(slot);
    if (hooks_.removeSetLibraryCollections) {
        hooks_.removeSetLibraryCollections(slot);
    }
}

// Returns the new storage slot, or nothing when the workspace's list is full, no slot is free or a
// write was refused. The new Set becomes its workspace's selection, also when that is not this
// strip's workspace.
std::optional<int> SetsController::addSet(int workspace, std::optional<int> referenceSlot) {
    const int target = detail::clampedWorkspace(workspace);
    auto list = detail::listOrEmpty(record().sessionSetSlots, target);
    if (static_cast<int>(list.size()) >= DockViewModel::maxSetSlots) {
        return std::nullopt;
    }
    // Slots are shared by all workspaces, so the room left is counted over all lists and not just
    // the target's.
    std::set<int> listed;
    for (const auto& [number, slots] : record().sessionSetSlots) {
        listed.insert(slots.begin(), slots.end());
    }
    if (static_cast<int>(listed.size()) >= DockViewModel::maxSetStorageSlots) {
        context_.showStatus("No additional set storage is available");
        return std::nullopt;
    }

    // A Set is added only when all it needs is stored: otherwise the strip keeps the Sets the
    // disk holds, and nothing written for the new slot stays in it.
    const StorageWriteWatch writes(storage_);
    const auto before = record();
    // Kept before the first write: a disk that refuses one of them puts every file back.
    const auto kept = storage_.keepRootBeforeEdit(KeptRootEdit::addingSet);
    const int added = takeNextSetStorageSlot();
    const auto& settings = record();
    SlotMap<int> numbers;
    if (auto found = settings.setDisplayNumbersBySession.find(target);
        found != settings.setDisplayNumbersBySession.end()) {
        numbers = found->second;
    }
    // The new Set is numbered after a reference: the caller's slot if it is in this list, else the
    // workspace's selected Set, else the last one.
    std::optional<int> reference;
    if (referenceSlot && detail::contains(list, *referenceSlot)) {
        reference = referenceSlot;
    } else if (auto selected = settings.selectedSetSlotBySession.find(target);
               selected != settings.selectedSetSlotBySession.end() &&
               detail::contains(list, selected->second)) {
        reference = selected->second;
    } else if (!list.empty()) {
        reference = list.back();
    }
    // Without a numbered reference the count of Sets is the starting point, so the first Set of an
    // empty list gets number 1.
    int start = static_cast<int>(list.size());
    if (reference && numbers.contains(*reference)) {
        start = numbers[*reference];
    }
    int number = start + 1;
    auto taken = [&](int candidate) {
        return std::any_of(numbers.begin(), numbers.end(),
                           [candidate](const auto& entry) { return entry.second == candidate; });
    };
    // Takes the next number nobody has. With numbers 1 and 2 in use and the Set numbered 1 as
    // reference, 2 is taken and the new Set becomes 3; existing Sets are never renumbered.
    while (taken(number)) {
        ++number;
    }
    numbers[added] = number;
    // Without the kept files a later refusal could not be undone, so the addition ends before the
    // name and the list are stored.
    if (!kept) {
        settings_.revert(before);
        showFailedSave(context_, writes.failure(),
                       "the new " + settings.slotLabelStyle + " " + std::to_string(number));
        return std::nullopt;
    }

    setTexts_.setName(slotLabel(setSlotLabelStyleFromSettings(settings.slotLabelStyle), number),
                      added);

    list.push_back(added);
    // A gap in the numbers puts the new Set in the middle: slots 1 and 3 numbered 1 and 3, plus
    // slot 4 numbered 2, give the order 1, 4, 3.
    sortInDisplayOrder(list, numbers);
    settings_.modifySettings([&](OrvoSettings& record) {
        record.sessionSetSlots[target] = list;
        record.setDisplayNumbersBySession[target] = numbers;
        record.selectedSetSlotBySession[target] = added;
        if (target == workspaceNumber()) {
            record.selectedSetSlot = added;
        }
        // Computed last, because it reads the record with the new list already in it.
        record.visibleSetSlotCount = detail::visibleSetCount(record);
    });
    settings_.persistSettings(true, false, target);
    // The watch spans everything since the start of the addition, so a refused name is caught here
    // as well as refused settings.
    if (auto failure = writes.failure()) {
        // Built before the revert: afterwards the slot is no longer listed and its number would
        // read as 1.
        const auto label = setSlotLabel(added);
        (void)storage_.putRootBackBeforeEdit(KeptRootEdit::addingSet);
        settings_.revert(before);
        // Has to follow the restoring of the files, or the new Set's name would be read back in.
        setTexts_.reload();
        showFailedSave(context_, failure, "the new " + label);
        return std::nullopt;
    }
    // Everything is stored, so the copy kept for undoing is no longer needed.
    storage_.dropRootKeptBeforeEdit(KeptRootEdit::addingSet);
    context_.showStatus("Added " + setSlotLabel(added));
    if (target == workspaceNumber()) {
        hooks_.reloadSelectedSetStores();
        hooks_.refreshActiveCameraForSelectedSet();
        hooks_.requestSetRecall(added);
    }
    return added;
}

// Returns the slot selected afterwards, or nothing when the Set is not in that workspace, is its
// only one, or the new list could not be stored. Files and texts are deleted last, since nothing
// here could bring them back.
std::optional<int> SetsController::removeSet(int slot, int workspace) {
    const int target = detail::clampedWorkspace(workspace);
    auto list = detail::listOrEmpty(record().sessionSetSlots, target);
    if (list.size() < 2 || !detail::contains(list, slot)) {
        return std::nullopt;
    }
    // Read while the Set is still listed; the messages below need the number it was shown with.
    const int shown = displayNumber(slot);
    auto position = std::find(list.begin(), list.end(), slot) - list.begin();
    list.erase(list.begin() + position);
    // The Set that moves into the gap follows, or the new last one. From 1, 4, 3, removing 4
    // selects 3, and removing 3 selects 4.
    const int next = position < static_cast<long>(list.size()) ? list[position] : list.back();

    // The Set's files go only once the list without it is stored: a Set still listed on disk
    // keeps everything saved for it.
    const auto before = record();
    settings_.modifySettings([&](OrvoSettings& record) {
        record.sessionSetSlots[target] = list;
        if (auto numbers = record.setDisplayNumbersBySession.find(target);
            numbers != record.setDisplayNumbersBySession.end()) {
            numbers->second.erase(slot);
        }
        record.selectedSetSlotBySession[target] = next;
        if (target == workspaceNumber()) {
            record.selectedSetSlot = next;
        }
        record.visibleSetSlotCount = detail::visibleSetCount(record);
        // The Lock goes in the same change as the list, so a revert brings both back together.
        record.lockedSetSlots.erase(slot);
    });
    if (auto written = settings_.persistSettings(true, false, target); !written) {
        settings_.revert(before);
        showFailedSave(context_, written, "the removal of Set " + std::to_string(shown));
        return std::nullopt;
    }

    setTexts_.removeSetTexts(slot);
    hooks_.forgetSavedCameraSettings(slot);
    storage_.removeSetWorkspaceFiles(slot);
    if (hooks_.removeSetLibraryCollections) {
        hooks_.removeSetLibraryCollections(slot);
    }

    const bool ownWorkspace = target == workspaceNumber();
    // Another workspace's removal changes nothing this strip shows as its selected Set, so its
    // stores and camera stay as they are.
    if (ownWorkspace) {
        hooks_.reloadSelectedSetStores();
        hooks_.refreshActiveCameraForSelectedSet();
    }
    context_.showStatus("Removed Set " + std::to_string(shown));
    if (ownWorkspace) {
        // Requested after the stores and the camera have been switched to the next Set.
        hooks_.requestSetRecall(next);
    }
    return next;
}

void SetsController::removeLastSet() {
    const auto slots = setSlots();
    if (slots.empty()) {
        return;
    }
    const int last = slots.back();
    // A workspace's only Set stays, because removeSet refuses a list with fewer than two.
    removeSet(last, workspaceSlot(last).value_or(workspaceNumber()));
}

// Selects only among this strip's own Sets; any other slot is ignored without a message.
void SetsController::selectSet(int slot) {
    if (!detail::contains(setSlots(), slot)) {
        return;
    }
    settings_.modifySettings([&](OrvoSettings& settings) {
        // Both fields get the same slot: selectedSetSlot() prefers the workspace's entry, while
        // setSlots() falls back on the common one.
        settings.selectedSetSlotBySession[workspaceNumber()] = slot;
        settings.selectedSetSlot = slot;
    });
    settings_.persistSettings();
    // The new selection must be in the record by now, and the stores are reloaded before the hooks
    // and the recall that follow.
    hooks_.reloadSelectedSetStores();
    context_.showStatus("Loaded " + setSlotLabel(selectedSetSlot()));
    hooks_.onSetSelected();
    hooks_.refreshActiveCameraForSelectedSet();
    hooks_.requestSetRecall(slot);
}

// Works on its own copy and returns it, leaving it to the caller to put the result in use. The
// order matters: lists first, then display numbers, then the selection, which must come from the
// finished list, and last the values derived from the lists.
OrvoSettings SetsController::normalizedSetSettings(OrvoSettings settings, DockViewModelRole role,
                                                   std::optional<int> preferredSetSlot) {
    auto& lists = settings.sessionSetSlots;
    // Without a first list both lists are built from the visible count. With a count of 4, multi
    // mode gives 1, 3, 4 and 2, and single mode gives 1, 2, 3, 4 and 5.
    if (!lists.contains(1) || lists[1].empty()) {
        const int count = std::clamp(settings.visibleSetSlotCount, 1, DockViewModel::maxSetSlots);
        std::vector<int> first;
        std::vector<int> second;
        if (settings.sessionWorkflowMode == SessionWorkflowMode::multi) {
            first.push_back(1);
            for (int slot = 3; slot <= count; ++slot) {
                first.push_back(slot);
            }
            second.push_back(2);
        } else {
            for (int slot = 1; slot <= count; ++slot) {
                first.push_back(slot);
            }
            second.push_back(count + 1);
        }
        lists[1] = first;
        lists[2] = second;
    }
    // Looks at the lists at the moment of the call, so the second use below includes a list added
    // in between. Without any slot it gives 1.
    auto largestListed = [&] {
        int largest = 1;
        bool any = false;
        for (const auto& [workspace, list] : lists) {
            for (int slot : list) {
                largest = any ? std::max(largest, slot) : slot;
                any = true;
            }
        }
        return any ? largest : 1;
    };
    if (!lists.contains(2) || lists[2].empty()) {
        // Starts the second workspace on a slot no list uses: with 1 and 3 listed it gets 4. The
        // lower bound of 2 keeps slot 1 out of it.
        lists[2] = {std::max(largestListed() + 1, 2)};
    }
    settings.normalizeSetDisplayNumbers();

    const int own = lumora::workspaceNumber(role);
    const std::vector<int> ownList = lists.contains(own) ? lists[own] : std::vector<int>{1};
    // An explicitly preferred Set goes before the workspace's stored selection, and that before
    // the common one. Whichever is chosen must be in the workspace's list, else its first Set is
    // taken.
    int candidate = settings.selectedSetSlot;
    if (preferredSetSlot) {
        candidate = *preferredSetSlot;
    } else if (auto stored = settings.selectedSetSlotBySession.find(own);
               stored != settings.selectedSetSlotBySession.end()) {
        candidate = stored->second;
    }
    if (!detail::contains(ownList, candidate)) {
        candidate = ownList.front();
    }
    settings.selectedSetSlotBySession[own] = candidate;
    settings.selectedSetSlot = candidate;
    settings.visibleSetSlotCount = detail::visibleSetCount(settings);
    // Only ever raised, to at least one past the largest listed slot: a stored 3 with slot 5
    // listed becomes 6. takeNextSetStorageSlot starts there, so it tries the slots above the
    // listed ones before it wraps round to freed ones.
    settings.nextSetStorageSlot = std::max(settings.nextSetStorageSlot, largestListed() + 1);
    return settings;
}

}  // namespace lumora
