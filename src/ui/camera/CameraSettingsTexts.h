#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/CameraSettings.h"
#include "model/OrvoHelperCameraSettingsPreset.h"
#include "model/SavedPreset.h"

// What the camera settings region shows besides its field cells: the buttons' tooltips, the
// value picker's rows and where it scrolls, and the camera preset menu's titles. Pure, so the
// rules are tested without a display.
namespace lumora {

inline constexpr std::string_view clearSavedSettingsHelpText =
    "Clear saved camera settings for this set and camera";
inline constexpr std::string_view cameraPresetMenuHelpText =
    "Camera presets: load camera settings without changing the rest of the set";

// The strip's Save button: "save" and "apply"/"applying" (in any case) explain themselves;
// any other title is its own tooltip.
std::string dockButtonHelpText(std::string_view title);
// The sidebar's Save button.
std::string sideCameraActionHelpText(std::string_view title);
// The strip's Lock button: while a capture mode runs, the Lock stays armed but pauses.
std::string autoPilotHelpText(bool locked, bool captureModeActive);

// The value picker.
struct ValuePickerRow {
    std::string value;
    // An aperture as "f/5.6"; other values as offered.
    std::string text;
    bool isCurrent = false;

    bool operator==(const ValuePickerRow&) const = default;
};

struct ValuePickerContent {
    std::vector<ValuePickerRow> rows;
    // "Loading..." or "Unavailable" in place of an empty list.
    std::optional<std::string> emptyNote;
    double listHeight = 0;
    // The row the list scrolls to when it is first shown: the current value's, when listed.
    std::optional<std::size_t> scrollTarget;

    bool operator==(const ValuePickerContent&) const = default;
};

// The live value, else the saved one (both trimmed), else empty.
std::string valuePickerCurrentValue(std::string_view liveValue, std::string_view savedValue);
// The current value is matched by its exact text.
ValuePickerContent valuePickerContent(FieldKey key, const std::vector<std::string>& values,
                                      bool loading, std::string_view liveValue,
                                      std::string_view savedValue);
// The scroll offset that centres row `index` of `count` rows in a list `listHeight` high,
// kept within the list.
double valuePickerScrollOffset(std::size_t index, std::size_t count, double listHeight);

// The camera preset menu.
inline constexpr std::size_t cameraPresetListVisibleRows = 10;
inline constexpr double cameraPresetListScrollHeight = 220;
// More presets than fit scroll in a fixed area.
bool cameraPresetListScrolls(std::size_t presetCount);
std::string cameraPresetRowTitle(const OrvoHelperCameraSettingsPreset& preset);
// A name that is blank once trimmed cannot be saved from the button (Return still submits).
bool cameraPresetNameSubmittable(std::string_view name);
// What a new preset would be called: the typed name, or "Preset name" while it is blank, with
// the summary of the Set's saved values; none without saved values.
std::optional<std::string> cameraPresetPreviewTitle(std::string_view name,
                                                    const std::optional<SavedPreset>& saved);

}  // namespace lumora
