#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "scripter/ScripterRecords.h"
#include "ui/FittedGrid.h"
#include "ui/ThemePalette.h"

// What a Scripter slot button shows for its slot, the running slot and a drag over it, in its
// two forms: a cell of the strip's grid and a row of the sidebar.
namespace lumora {

enum class ScripterSlotButtonForm { compactCell, sideRow };

struct ScripterSlotButtonMetrics {
    double height = 0;
    // The name's bold font size.
    double nameFontSize = 0;
    double spinnerSpacing = 0;
    double horizontalPadding = 0;
    // The lines a long name may take. A grid cell is high enough for two, and a name cut down
    // to fit one line of a cell 80 points wide is no longer readable on a screen of scale 1.
    int nameLines = 1;

    bool operator==(const ScripterSlotButtonMetrics&) const = default;
};

struct ScripterSlotButtonLook {
    std::string name;
    // Of white.
    double nameOpacity = 0;
    bool showsSpinner = false;
    // Of the whole button: dimmed while another slot runs.
    double opacity = 1;
    SrgbColor fill;
    SrgbColor border;
    double borderWidth = 1;
    std::string helpText;
    std::string accessibilityLabel;
    bool canClear = false;

    bool operator==(const ScripterSlotButtonLook&) const = default;
};

// The strip's grid: three columns, two rows of compact cells and the gap between them.
inline constexpr double scripterGridColumnSpacing = 4;
inline constexpr double scripterGridRowSpacing = 4;
inline constexpr double scripterGridHeight = 46;
// The six slot cells: three columns sharing the width and two rows of 21 with their gap, 46
// high; in a lower panel the rows and the gap shrink together.
inline constexpr FittedGridShape scripterGridShape{.columnCount = 3,
                                                   .rowCount = 2,
                                                   .columnSpacing = scripterGridColumnSpacing,
                                                   .rowSpacing = scripterGridRowSpacing,
                                                   .rowHeight = 21};

// The smallest a name shrinks to before it is cut.
inline constexpr double scripterSlotNameMinimumScale = 0.55;

ScripterSlotButtonMetrics scripterSlotButtonMetrics(ScripterSlotButtonForm form);

ScripterSlotButtonLook scripterSlotButtonLook(const ScripterSlot& slot,
                                              std::optional<int> runningSlotID, bool isDropTarget,
                                              const SrgbColor& accent);

// The Save button of the save-preset alert: enabled once the name has more than blanks.
bool scripterPresetNameCanBeSaved(std::string_view typedName);

}  // namespace lumora
