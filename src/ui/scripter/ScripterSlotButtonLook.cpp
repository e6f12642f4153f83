/*
 * Derives what a slot button shows from plain values, with no widget involved. The metrics depend
 * on the form alone; the look combines the slot, the running slot, the drag state and the accent,
 * and can be compared as a whole to detect a change.
 */
#include "ui/scripter/ScripterSlotButtonLook.h"

#include "text/Text.h"

namespace lumora {

namespace {

SrgbColor scripterSlotButtonWithOpacity(SrgbColor colour, double opacity) {
    // Scales the colour's own opacity instead of replacing it: 0.5 with a factor of 0.70 becomes
    // 0.35.
    colour.opacity *= opacity;
    return colour;
}

}  // namespace

ScripterSlotButtonMetrics scripterSlotButtonMetrics(ScripterSlotButtonForm form) {
    if (form == ScripterSlotButtonForm::compactCell) {
        return {.height = 21,
                .nameFontSize = 8.3,
                .spinnerSpacing = 3,
                .horizontalPadding = 4,
                .nameLines = 2};
    }
    return {.height = 38, .nameFontSize = 9, .spinnerSpacing = 5, .horizontalPadding = 7};
}

ScripterSlotButtonLook scripterSlotButtonLook(const ScripterSlot& slot,
                                              std::optional<int> runningSlotID, bool isDropTarget,
                                              const SrgbColor& accent) {
    const bool hasScript = slot.hasScript();
    // An empty optional equals no id, so with nothing running both flags are false and the button
    // is neither spinning nor dimmed.
    const bool runningHere = runningSlotID == slot.id;
    const bool runningElsewhere = runningSlotID.has_value() && !runningHere;
    ScripterSlotButtonLook look{
        .name = slot.displayName(),
        .nameOpacity = hasScript ? 0.84 : 0.52,
        .showsSpinner = runningHere,
        .opacity = runningElsewhere ? 0.46 : 1.0,
        .fill = isDropTarget ? scripterSlotButtonWithOpacity(accent, 0.17) : dockControlFill,
        .canClear = hasScript,
    };
    // A drag over the button outranks the slot's content, so filled and empty slots get the same
    // border then.
    if (isDropTarget) {
        look.border = scripterSlotButtonWithOpacity(accent, 0.85);
        look.borderWidth = 1.5;
    } else if (hasScript) {
        look.border = scripterSlotButtonWithOpacity(accent, 0.24);
    } else {
        look.border = scripterSlotButtonWithOpacity(dockHairline, 0.70);
    }
    look.helpText =
        hasScript ? "Run " + look.name : std::string("Drop a script here or click to choose one.");
    // Ids count from zero, so an empty slot with id 0 is announced as number 1.
    look.accessibilityLabel =
        hasScript ? look.name : "Empty script slot " + std::to_string(slot.id + 1);
    return look;
}

bool scripterPresetNameCanBeSaved(std::string_view typedName) {
    return !text::trimmedWhiteSpace(typedName).empty();
}

}  // namespace lumora
