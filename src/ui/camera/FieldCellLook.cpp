/*
 * Turns a field's live text, saved text and agreement state into everything its cell shows.
 * fieldCellLook first asks fieldHasSavedValue whether there is a saved value at all, then takes
 * texts from fieldDisplayText and colours from the state. Nothing is stored, so equal input gives
 * an equal look.
 */
#include "ui/camera/FieldCellLook.h"

#include <algorithm>

#include "camera/values/CameraSettingValues.h"
#include "camera/values/ExposureValues.h"
#include "model/TrimmedText.h"

namespace lumora {

namespace {}  // namespace

std::string fieldDisplayText(FieldKey key, std::string_view value) {
    if (key == FieldKey::aperture) {
        return apertureDisplayText(value, noCameraValue);
    }
    return trimmedNonEmpty(value).value_or(std::string(noCameraValue));
}

// A blank text or the bare placeholder ends the check for any field; just an aperture goes on to
// be tested for zero.
bool fieldHasSavedValue(FieldKey key, std::string_view savedValue) {
    if (!trimmedNonEmpty(savedValue) || savedValue == noCameraValue) {
        return false;
    }
    if (key != FieldKey::aperture) {
        return true;
    }
    const auto normalized = normalizedCameraValue(savedValue);
    return normalized == noCameraValue || normalizedAperture(normalized) != "0";
}

FieldCellLook fieldCellLook(FieldKey key, std::string_view liveValue, std::string_view savedValue,
                            FieldVisualState state) {
    const bool hasSaved = fieldHasSavedValue(key, savedValue);
    const auto title = std::string(fieldTitle(key));
    const auto live = fieldDisplayText(key, liveValue);
    // hasSaved is asked first so that a saved f/0 shows the placeholder, not the "Unavailable"
    // that fieldDisplayText gives for it.
    const auto saved = hasSaved ? fieldDisplayText(key, savedValue) : std::string(noCameraValue);
    const bool fails = state == FieldVisualState::fail;

    // Without a saved value the symbol stays faint whatever the state says, since there is nothing
    // to agree with.
    SrgbColor indicator = whiteAt(0.24);
    if (hasSaved) {
        indicator = state == FieldVisualState::pass ? fieldPassGreen
                    : fails                         ? fieldFailRed
                                                    : whiteAt(0.38);
    }
    // Unlike the saved symbol, the bar follows the state alone: a pass without a saved value gives
    // a green bar beside a faint symbol.
    const SrgbColor bar = state == FieldVisualState::pass ? fieldPassGreen
                          : fails                         ? fieldFailRed
                                                          : whiteAt(0.28);
    // The tooltip keeps the placeholder while the spoken text uses words: with live "400" and
    // nothing saved, they read "Live: 400. Saved: -." and "Saved: not saved."
    const auto values = "Live: " + live + ". Saved: " + saved + ".";
    const auto savedWords = "Saved: " + (hasSaved ? saved : std::string("not saved")) + ".";
    return FieldCellLook{
        .title = title,
        .liveText = live,
        .savedText = saved,
        .savedSymbol = hasSaved ? "checkmark.square.fill" : "square",
        .savedIndicator = indicator,
        .fill = fails ? withOpacity(fieldFailRed, 0.08) : whiteAt(0.045),
        .leadingBar = bar,
        .border = fails ? withOpacity(fieldFailRed, 0.35) : whiteAt(0.08),
        .helpText = key == FieldKey::lens
                        ? "Lens reference. " + values +
                              " Lens changes are informational and do not trigger Lock errors."
                        : "Click to choose " + title + ". " + values,
        .accessibleDescription =
            key == FieldKey::lens
                ? "Lens reference. " + savedWords +
                      " Lens changes are informational and do not trigger Lock errors."
                : savedWords + " Press Space or Return to choose " + title + ".",
        .opensPicker = key != FieldKey::lens,
    };
}

// Up to 6 values give 180, 7 give 210, 8 give 240, and 9 would need 270 but stop at 260.
double valuePickerListHeight(std::size_t valueCount) {
    return std::max(180.0, std::min(260.0, 30.0 * static_cast<double>(valueCount)));
}

std::vector<std::string> fieldCellShortTitles(FieldKey key) {
    switch (key) {
        case FieldKey::shutter:
            return {"Speed"};
        case FieldKey::aperture:
            return {"F-stop", "Iris"};
        case FieldKey::iso:
        case FieldKey::lens:
            return {};
    }
    return {};
}

}  // namespace lumora
