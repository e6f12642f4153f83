/*
 * Remembers the editable values of a snapshot as they were shown, and tells which of them a
 * snapshot sent back has changed. The values are copied once by of(); each check then compares one
 * group with the sent values and alters nothing. This lets a caller tell a real edit from a value
 * that merely came back as shown.
 */
#include "workspace/mobile/HelperShownEdits.h"

namespace lumora {

HelperShownEdits HelperShownEdits::of(const OrvoHelperSnapshot& snapshot) {
    HelperShownEdits shown{
        .sets = {},
        .themeColor = snapshot.themeColor,
        .selectFilter = snapshot.selectFilter,
        .lightTableSetSlot = snapshot.selectedSetID,
        .lightGroups = snapshot.lightGroups,
        .lightSettingsEnabledColumns = snapshot.lightSettingsEnabledColumns,
    };
    for (const auto& set : snapshot.sets) {
        // If two sets have the same slot, the later one's texts are kept.
        shown.sets[set.slot] = SetTexts{
            .name = set.name,
            .notes = set.notes,
            .cameraHeight = set.cameraHeight.value_or(""),
            .distanceToSubject = set.distanceToSubject.value_or(""),
        };
    }
    return shown;
}

const HelperShownEdits::SetTexts* HelperShownEdits::shownSet(std::int64_t slot) const {
    const auto found = sets.find(slot);
    return found == sets.end() ? nullptr : &found->second;
}

bool HelperShownEdits::editedName(const OrvoHelperSetSlot& sent) const {
    const auto* shown = shownSet(sent.slot);
    // A slot that was not shown has nothing to compare with, so its texts count as edited.
    return shown == nullptr || sent.name != shown->name;
}

bool HelperShownEdits::editedNotes(const OrvoHelperSetSlot& sent) const {
    const auto* shown = shownSet(sent.slot);
    return shown == nullptr || sent.notes != shown->notes;
}

bool HelperShownEdits::editedMeasurements(const OrvoHelperSetSlot& sent) const {
    const auto* shown = shownSet(sent.slot);
    // A missing measurement equals an empty one: absent when shown and "" when sent is no edit.
    // Either measurement differing marks both.
    return shown == nullptr || sent.cameraHeight.value_or("") != shown->cameraHeight ||
           sent.distanceToSubject.value_or("") != shown->distanceToSubject;
}

bool HelperShownEdits::editedTheme(const OrvoHelperSnapshot& sent) const {
    return sent.themeColor != themeColor;
}

bool HelperShownEdits::editedSelectFilter(const OrvoHelperSnapshot& sent) const {
    return sent.selectFilter != selectFilter;
}

bool HelperShownEdits::editedLightTable(const OrvoHelperSnapshot& sent) const {
    return sent.selectedSetID != lightTableSetSlot || sent.lightGroups != lightGroups ||
           sent.lightSettingsEnabledColumns != lightSettingsEnabledColumns;
}

}  // namespace lumora
