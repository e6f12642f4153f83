#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/CameraSettings.h"
#include "model/FieldVisualState.h"
#include "ui/ThemePalette.h"

// How a camera settings field cell draws one value: its texts, the colours that say whether the
// live value holds the saved one, and its tooltip; and the height of the value picker's list.
namespace lumora {

inline constexpr SrgbColor fieldPassGreen = makeSRGBColor(0.18, 0.82, 0.50);
inline constexpr SrgbColor fieldFailRed = makeSRGBColor(0.94, 0.32, 0.30);

// An aperture as "f/5.6" ("Unavailable" for 0); other values trimmed; "-" for nothing.
std::string fieldDisplayText(FieldKey key, std::string_view value);
// A saved value that is blank, "-" or an aperture of f/0 counts as none.
bool fieldHasSavedValue(FieldKey key, std::string_view savedValue);

struct FieldCellLook {
    std::string title;
    std::string liveText;
    // "-" without a saved value.
    std::string savedText;
    // "checkmark.square.fill" with a saved value, "square" without.
    std::string savedSymbol;
    SrgbColor savedIndicator;
    SrgbColor fill;
    // The bar along the cell's leading edge.
    SrgbColor leadingBar;
    SrgbColor border;
    std::string helpText;
    // What a screen reader says after the live value, which it reads as the control's value:
    // the saved value in words ("not saved" for none) and how to choose.
    std::string accessibleDescription;
    // The lens is for reference: no chevron, no picker.
    bool opensPicker = true;

    bool operator==(const FieldCellLook&) const = default;
};

FieldCellLook fieldCellLook(FieldKey key, std::string_view liveValue, std::string_view savedValue,
                            FieldVisualState state);

// The words a cell's title gives way to where the cell is too narrow for the whole title: the
// photographer's names for the same setting ("Speed" for the shutter, "F-stop" and then "Iris"
// for the aperture); none where the title is short.
std::vector<std::string> fieldCellShortTitles(FieldKey key);

// The value picker's scrolling list: 30 a row, from 180 to 260 high.
double valuePickerListHeight(std::size_t valueCount);

}  // namespace lumora
