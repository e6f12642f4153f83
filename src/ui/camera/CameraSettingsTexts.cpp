/*
 * Decides the wording and the small list calculations of the camera settings controls, without any
 * widget. Help texts depend on a button's title or the lock's state, the value picker gets
 * ready-made rows with a scroll target, and preset titles for list and preview come from one
 * formatter. The functions keep no state, and missing values come back as an empty string or
 * nullopt.
 */
#include "ui/camera/CameraSettingsTexts.h"

#include <algorithm>

#include "camera/values/ExposureValues.h"
#include "model/TrimmedText.h"
#include "ui/camera/FieldCellLook.h"

namespace lumora {

namespace {

constexpr std::string_view saveHelpText = "Save the current live camera settings for this set.";
// The scroll calculation takes every picker row to be this high.
constexpr double pickerRowHeight = 30;

std::string lowercased(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) {
        // Changes ASCII letters only, whatever the locale; other bytes, such as those of UTF-8
        // characters, pass through untouched.
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return lower;
}

}  // namespace

std::string dockButtonHelpText(std::string_view title) {
    const auto lower = lowercased(title);
    if (lower == "save") {
        return std::string(saveHelpText);
    }
    if (lower == "apply" || lower == "applying") {
        return "Apply the saved camera settings to the assigned camera.";
    }
    // An unknown title serves as its own help text, in its original spelling and not the lowercase
    // copy.
    return std::string(title);
}

std::string sideCameraActionHelpText(std::string_view title) {
    return lowercased(title) == "save" ? std::string(saveHelpText) : std::string(title);
}

std::string autoPilotHelpText(bool locked, bool captureModeActive) {
    if (locked && captureModeActive) {
        return "Lock remains armed but pauses correction while a capture mode is active. Click "
               "to unlock.";
    }
    return "Lock saved ISO, shutter, and aperture until you unlock it.";
}

// The live value wins and the saved one steps in only when the live one is blank. With both blank
// the result is an empty string, which marks no row as current.
std::string valuePickerCurrentValue(std::string_view liveValue, std::string_view savedValue) {
    if (auto live = trimmedNonEmpty(liveValue)) {
        return *live;
    }
    return trimmedNonEmpty(savedValue).value_or(std::string());
}

ValuePickerContent valuePickerContent(FieldKey key, const std::vector<std::string>& values,
                                      bool loading, std::string_view liveValue,
                                      std::string_view savedValue) {
    ValuePickerContent content;
    content.listHeight = valuePickerListHeight(values.size());
    if (values.empty()) {
        content.emptyNote = loading ? "Loading..." : "Unavailable";
        return content;
    }
    const auto current = valuePickerCurrentValue(liveValue, savedValue);
    for (const auto& value : values) {
        const bool isCurrent = !current.empty() && value == current;
        // If a value occurs twice, both rows are marked current but the first is the scroll
        // target. The size before the push is the index this row is about to get.
        if (isCurrent && !content.scrollTarget) {
            content.scrollTarget = content.rows.size();
        }
        content.rows.push_back({
            .value = value,
            .text = key == FieldKey::aperture ? fieldDisplayText(key, value) : value,
            .isCurrent = isCurrent,
        });
    }
    return content;
}

// Centres the row, then keeps the offset within the list. With 20 rows and a height of 180, row 10
// gives 300 + 15 - 90 = 225; row 0 gives -75 and becomes 0, row 19 gives 495 and becomes 420. A
// list shorter than its view stays at 0.
double valuePickerScrollOffset(std::size_t index, std::size_t count, double listHeight) {
    const double contentHeight = pickerRowHeight * static_cast<double>(count);
    const double centred =
        pickerRowHeight * static_cast<double>(index) + pickerRowHeight / 2 - listHeight / 2;
    return std::clamp(centred, 0.0, std::max(0.0, contentHeight - listHeight));
}

bool cameraPresetListScrolls(std::size_t presetCount) {
    return presetCount > cameraPresetListVisibleRows;
}

std::string cameraPresetRowTitle(const OrvoHelperCameraSettingsPreset& preset) {
    return presetDisplayTitle(preset.name, preset.iso, preset.shutter, preset.aperture);
}

bool cameraPresetNameSubmittable(std::string_view name) {
    return trimmedNonEmpty(name).has_value();
}

std::optional<std::string> cameraPresetPreviewTitle(std::string_view name,
                                                    const std::optional<SavedPreset>& saved) {
    if (!saved) {
        return std::nullopt;
    }
    // A blank name shows a placeholder, so the preview has a title before anything is typed.
    const std::string_view shownName =
        cameraPresetNameSubmittable(name) ? name : std::string_view("Preset name");
    return presetDisplayTitle(shownName, saved->iso, saved->shutter, saved->aperture);
}

}  // namespace lumora
