/*
 * Keeps each Set's name, notes and two measurements, both in state_ for the views and in three
 * storage files. An edit runs inside a storage update callback that receives the stored map,
 * changes the named slots and hands the result to publish, so the shown state follows the file and
 * not the other way round. The reload methods go from file to state_, while replace and writeFiles
 * go from given maps to state_ and then to the files, in that order. Blank entries are erased, so
 * contains(slot) on a map edited here means there is real text.
 */
#include "workspace/sets/SetTextsController.h"

#include "model/TrimmedText.h"
#include "storage/OrvoStorage.h"
#include "workspace/StorageFailureText.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/detail/DockViewModelInternals.h"

namespace lumora {

namespace {

// Trimming serves the test alone: " Bag " is stored with its spaces, while "   " counts as blank.
bool isBlank(const std::string& text) {
    return !trimmedNonEmpty(text).has_value();
}

// A Set's text stored, or dropped when it is blank; the text itself is kept as typed.
void storeSetText(SlotMap<std::string>& texts, int slot, const std::string& text) {
    if (isBlank(text)) {
        texts.erase(slot);
    } else {
        texts[slot] = text;
    }
}

// A Set's measurements stored, or dropped when both are blank.
void storeSetMeasurements(SlotMap<SetNotesMeasurements>& all, int slot,
                          const SetNotesMeasurements& entry) {
    // One filled text keeps the whole entry: a height of "120" with an empty distance is stored as
    // that pair, and only clearing the height too erases it.
    if (isBlank(entry.cameraHeight) && isBlank(entry.distanceToSubject)) {
        all.erase(slot);
    } else {
        all[slot] = entry;
    }
}

// One of a Set's two measurements replaced; the other is the one stored.
void storeMeasurement(SlotMap<SetNotesMeasurements>& all, int slot,
                      std::string SetNotesMeasurements::*field, const std::string& text) {
    // Starts from the entry in the map being updated, not from state_, so the other measurement
    // survives even if another strip wrote it since the last reload.
    auto entry = all.contains(slot) ? all[slot] : SetNotesMeasurements{};
    entry.*field = text;
    storeSetMeasurements(all, slot, entry);
}

}  // namespace

SetTextsController::SetTextsController(const WorkspaceContext& context, OrvoStorage& storage)
    : context_(context), storage_(storage) {
    state_.setNames = storage_.loadSetNames();
    state_.setNotes = storage_.loadSetNotes();
    state_.setNotesMeasurements = storage_.loadSetNotesMeasurements();
}

// Goes through storeNames as a map of one entry, so single and bulk edits share the blank rule. No
// failure is shown from here; SetsController::addSet calls this inside its own write watch and
// reports there.
void SetTextsController::setName(const std::string& name, int slot) {
    if (detail::isStorageSlot(slot)) {
        storeNames({{slot, name}});
    }
}

void SetTextsController::setNotes(const std::string& notes, int slot) {
    if (detail::isStorageSlot(slot)) {
        // A refused edit leaves the notes as saved; the user is told why the text went back.
        const StorageWriteWatch writes(storage_);
        // The watch has to exist before this write, because its failure is read right afterwards.
        storeNotes({{slot, notes}});
        showFailedSave(context_, writes.failure(), "the Set's notes");
    }
}

void SetTextsController::setCameraHeight(const std::string& height, int slot) {
    setMeasurement(&SetNotesMeasurements::cameraHeight, height, slot);
}

void SetTextsController::setDistanceToSubject(const std::string& distance, int slot) {
    setMeasurement(&SetNotesMeasurements::distanceToSubject, distance, slot);
}

// The member pointer picks which of the two texts changes, so both setters share one range check,
// one file update and one failure message.
void SetTextsController::setMeasurement(std::string SetNotesMeasurements::*field,
                                        const std::string& text, int slot) {
    if (detail::isStorageSlot(slot)) {
        const StorageWriteWatch writes(storage_);
        context_.publish(state_, &SetTextsState::setNotesMeasurements,
                         storage_.updateSetNotesMeasurements(
                             [&](auto& all) { storeMeasurement(all, slot, field, text); }));
        showFailedSave(context_, writes.failure(), "the Set's measurements");
    }
}

// All names go through a single update of the file, so a batch is one write and one publish. Slots
// that are not in the given map keep what the file holds.
void SetTextsController::storeNames(const SlotMap<std::string>& names) {
    context_.publish(state_, &SetTextsState::setNames, storage_.updateSetNames([&](auto& stored) {
        for (const auto& [slot, name] : names) {
            storeSetText(stored, slot, name);
        }
    }));
}

void SetTextsController::storeNotes(const SlotMap<std::string>& notes) {
    context_.publish(state_, &SetTextsState::setNotes, storage_.updateSetNotes([&](auto& stored) {
        for (const auto& [slot, text] : notes) {
            storeSetText(stored, slot, text);
        }
    }));
}

void SetTextsController::storeMeasurements(const SlotMap<SetNotesMeasurements>& measurements) {
    context_.publish(state_, &SetTextsState::setNotesMeasurements,
                     storage_.updateSetNotesMeasurements([&](auto& stored) {
                         for (const auto& [slot, entry] : measurements) {
                             storeSetMeasurements(stored, slot, entry);
                         }
                     }));
}

// Only the views' state is touched; whether the popover is open is not written to storage.
void SetTextsController::setSetNotesPopoverOpen(bool open) {
    state_.isSetNotesPopoverOpen = open;
    context_.announceChange();
}

void SetTextsController::removeSetTexts(int slot) {
    // Generic because the measurements map holds another value type than the two text maps.
    const auto drop = [slot](auto& stored) { stored.erase(slot); };
    context_.publish(state_, &SetTextsState::setNames, storage_.updateSetNames(drop));
    context_.publish(state_, &SetTextsState::setNotes, storage_.updateSetNotes(drop));
    context_.publish(state_, &SetTextsState::setNotesMeasurements,
                     storage_.updateSetNotesMeasurements(drop));
}

void SetTextsController::clearAll() {
    // The empty maps must be in state_ first, since writeFiles saves whatever state_ holds.
    replace({}, {}, {});
    writeFiles();
}

void SetTextsController::reload() {
    replace(storage_.loadSetNames(), storage_.loadSetNotes(), storage_.loadSetNotesMeasurements());
}

bool SetTextsController::reloadFile(const std::filesystem::path& file) {
    // Paths are compared as written, without asking the file system, so the caller has to pass the
    // same spelling that storage_ returns.
    if (file == storage_.setNamesURL()) {
        context_.publish(state_, &SetTextsState::setNames, storage_.loadSetNames());
    } else if (file == storage_.setNotesURL()) {
        context_.publish(state_, &SetTextsState::setNotes, storage_.loadSetNotes());
    } else if (file == storage_.setNotesMeasurementsURL()) {
        context_.publish(state_, &SetTextsState::setNotesMeasurements,
                         storage_.loadSetNotesMeasurements());
    } else {
        return false;
    }
    return true;
}

void SetTextsController::replace(SlotMap<std::string> names, SlotMap<std::string> notes,
                                 SlotMap<SetNotesMeasurements> measurements) {
    context_.publish(state_, &SetTextsState::setNames, std::move(names));
    context_.publish(state_, &SetTextsState::setNotes, std::move(notes));
    context_.publish(state_, &SetTextsState::setNotesMeasurements, std::move(measurements));
}

// Saves whole maps from state_ instead of updating the stored ones slot by slot, so state_ must
// already hold everything the files should contain.
void SetTextsController::writeFiles() {
    storage_.saveSetNames(state_.setNames);
    storage_.saveSetNotes(state_.setNotes);
    storage_.saveSetNotesMeasurements(state_.setNotesMeasurements);
}

}  // namespace lumora
