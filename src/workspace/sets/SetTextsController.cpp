#include "workspace/sets/SetTextsController.h"

#include "model/TrimmedText.h"
#include "storage/OrvoStorage.h"
#include "workspace/WorkspaceContext.h"
#include "workspace/detail/DockViewModelInternals.h"

namespace lumora {

namespace {

bool isBlank(const std::string& text) {
    return !trimmedNonEmpty(text).has_value();
}

// A Set's text stored, or dropped when it is blank; the text itself is kept as typed.
SlotMap<std::string> withSetText(SlotMap<std::string> texts, int slot, const std::string& text) {
    if (isBlank(text)) {
        texts.erase(slot);
    } else {
        texts[slot] = text;
    }
    return texts;
}

// One of a Set's two measurements replaced; the entry goes when both are blank.
SlotMap<SetNotesMeasurements> withMeasurement(SlotMap<SetNotesMeasurements> all, int slot,
                                              std::string SetNotesMeasurements::*field,
                                              const std::string& text) {
    auto entry = all.contains(slot) ? all[slot] : SetNotesMeasurements{};
    entry.*field = text;
    if (isBlank(entry.cameraHeight) && isBlank(entry.distanceToSubject)) {
        all.erase(slot);
    } else {
        all[slot] = entry;
    }
    return all;
}

template <typename Value>
SlotMap<Value> withoutSlot(SlotMap<Value> map, int slot) {
    map.erase(slot);
    return map;
}

}  // namespace

SetTextsController::SetTextsController(const WorkspaceContext& context, OrvoStorage& storage)
    : context_(context), storage_(storage) {
    state_.setNames = storage_.loadSetNames();
    state_.setNotes = storage_.loadSetNotes();
    state_.setNotesMeasurements = storage_.loadSetNotesMeasurements();
}

void SetTextsController::setName(const std::string& name, int slot) {
    if (detail::isStorageSlot(slot)) {
        context_.publish(state_, &SetTextsState::setNames,
                         withSetText(state_.setNames, slot, name));
        storage_.saveSetNames(state_.setNames);
    }
}

void SetTextsController::setNotes(const std::string& notes, int slot) {
    if (detail::isStorageSlot(slot)) {
        context_.publish(state_, &SetTextsState::setNotes,
                         withSetText(state_.setNotes, slot, notes));
        storage_.saveSetNotes(state_.setNotes);
    }
}

void SetTextsController::setCameraHeight(const std::string& height, int slot) {
    if (detail::isStorageSlot(slot)) {
        context_.publish(state_, &SetTextsState::setNotesMeasurements,
                         withMeasurement(state_.setNotesMeasurements, slot,
                                         &SetNotesMeasurements::cameraHeight, height));
        storage_.saveSetNotesMeasurements(state_.setNotesMeasurements);
    }
}

void SetTextsController::setDistanceToSubject(const std::string& distance, int slot) {
    if (detail::isStorageSlot(slot)) {
        context_.publish(state_, &SetTextsState::setNotesMeasurements,
                         withMeasurement(state_.setNotesMeasurements, slot,
                                         &SetNotesMeasurements::distanceToSubject, distance));
        storage_.saveSetNotesMeasurements(state_.setNotesMeasurements);
    }
}

void SetTextsController::setSetNotesPopoverOpen(bool open) {
    state_.isSetNotesPopoverOpen = open;
    context_.announceChange();
}

bool SetTextsController::hasTexts(int slot) const {
    return state_.setNames.contains(slot) || state_.setNotes.contains(slot) ||
           state_.setNotesMeasurements.contains(slot);
}

void SetTextsController::removeSetTexts(int slot) {
    context_.publish(state_, &SetTextsState::setNames, withoutSlot(state_.setNames, slot));
    storage_.saveSetNames(state_.setNames);
    context_.publish(state_, &SetTextsState::setNotes, withoutSlot(state_.setNotes, slot));
    storage_.saveSetNotes(state_.setNotes);
    context_.publish(state_, &SetTextsState::setNotesMeasurements,
                     withoutSlot(state_.setNotesMeasurements, slot));
    storage_.saveSetNotesMeasurements(state_.setNotesMeasurements);
}

void SetTextsController::clearAll() {
    replace({}, {}, {});
    writeFiles();
}

void SetTextsController::reload() {
    replace(storage_.loadSetNames(), storage_.loadSetNotes(), storage_.loadSetNotesMeasurements());
}

void SetTextsController::replace(SlotMap<std::string> names, SlotMap<std::string> notes,
                                 SlotMap<SetNotesMeasurements> measurements) {
    context_.publish(state_, &SetTextsState::setNames, std::move(names));
    context_.publish(state_, &SetTextsState::setNotes, std::move(notes));
    context_.publish(state_, &SetTextsState::setNotesMeasurements, std::move(measurements));
}

void SetTextsController::writeFiles() {
    storage_.saveSetNames(state_.setNames);
    storage_.saveSetNotes(state_.setNotes);
    storage_.saveSetNotesMeasurements(state_.setNotesMeasurements);
}

}  // namespace lumora
