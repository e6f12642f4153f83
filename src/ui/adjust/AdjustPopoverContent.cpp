/*
 * Derives what an Adjust popover displays from a preset bank and the tool, and decides when
 * feedback shows and when a typed name is cleared. The functions are pure: they keep no state, so
 * the view can call them on each refresh.
 */
#include "ui/adjust/AdjustPopoverContent.h"

#include <algorithm>

namespace lumora {

std::optional<std::string> adjustSelectedPresetName(const OrvoHelperAdjustmentPresetBank& bank) {
    if (!bank.selectedID) {
        return std::nullopt;
    }
    for (const auto& entry : bank.entries) {
        if (entry.id == *bank.selectedID) {
            return entry.name;
        }
    }
    return std::nullopt;
}

AdjustPopoverContent adjustPopoverContent(CaptureOneAdjustTool tool,
                                          const OrvoHelperAdjustmentPresetBank& bank) {
    AdjustPopoverContent content;
    content.hasPresets = !bank.entries.empty();
    if (!content.hasPresets) {
        content.savedValue = "None saved";
    } else {
        // A selected id that matches no entry also reads "None selected", although hasSelection
        // below is then true.
        content.savedValue = adjustSelectedPresetName(bank).value_or("None selected");
    }
    // Walking the bank backwards puts the last entry first. An empty selectedID equals no entry's
    // id, so no row is marked.
    for (auto entry = bank.entries.rbegin(); entry != bank.entries.rend(); ++entry) {
        content.rows.push_back({entry->id, entry->name, entry->id == bank.selectedID});
    }
    // Three entries give 3 * 26 = 78, eight give 5 * 26 = 130, and an empty bank gives 0.
    content.listHeight = std::min(static_cast<int>(bank.entries.size()), adjustPresetVisibleRows) *
                         adjustPresetRowHeight;
    content.hasSelection = bank.selectedID.has_value();
    content.selectionActionOpacity = content.hasSelection ? 1 : adjustUnavailableActionOpacity;
    content.showsNameRow = tool != CaptureOneAdjustTool::styles;
    return content;
}

bool showsAdjustFeedback(CaptureOneAdjustTool popoverTool, CaptureOneAdjustTool feedbackTool,
                         int feedbackSetSlot, int selectedSetSlot) {
    return feedbackTool == popoverTool && feedbackSetSlot == selectedSetSlot;
}

SrgbColor adjustFeedbackColour(bool failed) {
    return failed ? makeSRGBColor(1.0, 0.56, 0.51) : SrgbColor{1, 1, 1, 0.78};
}

bool clearsNameAfterSave(bool succeeded, int setSlotAtClick, int selectedSetSlot,
                         const std::string& nameAtClick, const std::string& nameNow) {
    // If "Warm" was sent and the field reads "Warm 2" when the save ends, the newer text stays.
    return succeeded && setSlotAtClick == selectedSetSlot && nameAtClick == nameNow;
}

}  // namespace lumora
