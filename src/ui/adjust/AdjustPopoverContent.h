#pragma once

#include <optional>
#include <string>
#include <vector>

#include "mobile/wire/OrvoHelperAdjustState.h"
#include "model/CaptureOneAdjustState.h"
#include "ui/ThemePalette.h"

// What an Adjust tool's popover shows for the selected Set: the selected preset's name, the
// preset list, which controls are enabled, and the feedback line of the last adjustment. It
// reads a bank as (id, name) pairs and the selected id, so the popover never sees the saved
// values themselves.
namespace lumora {

inline constexpr double adjustPresetRowHeight = 26;
// Rows shown before the list scrolls.
inline constexpr int adjustPresetVisibleRows = 5;
// Apply and Clear without a selection.
inline constexpr double adjustUnavailableActionOpacity = 0.45;

struct AdjustPresetRow {
    Uuid id;
    std::string name;
    // Carries the checkmark.
    bool isSelected = false;

    bool operator==(const AdjustPresetRow&) const = default;
};

struct AdjustPopoverContent {
    // The selected-preset row's value: "None saved", the selected name or "None selected".
    std::string savedValue;
    bool hasPresets = false;
    // The entry saved last comes first.
    std::vector<AdjustPresetRow> rows;
    // Rows of 26, at most five before it scrolls.
    double listHeight = 0;
    // Apply and Clear test the selected id alone: one naming no entry still enables them.
    bool hasSelection = false;
    double selectionActionOpacity = adjustUnavailableActionOpacity;
    // A style's name comes from Capture One's own save dialog.
    bool showsNameRow = true;

    bool operator==(const AdjustPopoverContent&) const = default;
};

AdjustPopoverContent adjustPopoverContent(CaptureOneAdjustTool tool,
                                          const OrvoHelperAdjustmentPresetBank& bank);

// The name of the entry the selected id names; none when it names none.
std::optional<std::string> adjustSelectedPresetName(const OrvoHelperAdjustmentPresetBank& bank);

// The feedback line belongs to the popover of its own tool, and only while its Set is the
// selected one.
bool showsAdjustFeedback(CaptureOneAdjustTool popoverTool, CaptureOneAdjustTool feedbackTool,
                         int feedbackSetSlot, int selectedSetSlot);
// Salmon red for a failure, else white at 0.78.
SrgbColor adjustFeedbackColour(bool failed);

// After a Save ends: the typed name is emptied only when the save succeeded, the selected Set
// is still the one it was made for and the field still holds exactly the name it sent.
bool clearsNameAfterSave(bool succeeded, int setSlotAtClick, int selectedSetSlot,
                         const std::string& nameAtClick, const std::string& nameNow);

}  // namespace lumora
