/*
 * Checks the plain functions behind the Scripter slot buttons without creating a widget: the look
 * of a slot, the metrics of a button form, the cells of the fitted grid and the rule for preset
 * names. Looks and metrics are compared as whole structs, so a field left out of an expected look
 * must have its default value.
 */
#include <gtest/gtest.h>

#include "ui/scripter/ScripterSlotButtonLook.h"

namespace lumora {
namespace {

constexpr SrgbColor accent = makeSRGBColor(0.96, 0.55, 0.13);

SrgbColor accentAt(double opacity) {
    auto colour = accent;
    colour.opacity = opacity;
    return colour;
}

TEST(ScripterSlotButtonLook, ShowsTheSlotTheRunAndTheDrag) {
    // Ids count from 0 and the names shown count from 1, so id 3 reads "Slot 4".
    const ScripterSlot empty{.id = 3};
    // The folder is named like this slot's own fallback, "Slot 2" for id 1. The expected name must
    // therefore come from the last path component, with its extension dropped.
    const ScripterSlot assigned{.id = 1,
                                .scriptURL = "/s/Slot 2/Rename Before Counter.applescript"};
    auto hairline = dockHairline;
    hairline.opacity = 0.7;
    struct Case {
        const char* what;
        ScripterSlot slot;
        // The id of the slot whose script is running, or nullopt when none is. Against slot 1, a
        // value of 1 shows the spinner; against slot 3, a value of 0 dims the button to 0.46.
        std::optional<int> running;
        bool dragOver;
        ScripterSlotButtonLook look;
    };
    const std::vector<Case> cases = {
        {"empty",
         empty,
         std::nullopt,
         false,
         {.name = "Slot 4",
          .nameOpacity = 0.52,
          .fill = dockControlFill,
          .border = hairline,
          .helpText = "Drop a script here or click to choose one.",
          .accessibilityLabel = "Empty script slot 4"}},
        {"assigned",
         assigned,
         std::nullopt,
         false,
         {.name = "Rename Before Counter",
          .nameOpacity = 0.84,
          .fill = dockControlFill,
          .border = accentAt(0.24),
          .helpText = "Run Rename Before Counter",
          .accessibilityLabel = "Rename Before Counter",
          .canClear = true}},
        {"running here",
         assigned,
         1,
         false,
         {.name = "Rename Before Counter",
          .nameOpacity = 0.84,
          .showsSpinner = true,
          .fill = dockControlFill,
          .border = accentAt(0.24),
          .helpText = "Run Rename Before Counter",
          .accessibilityLabel = "Rename Before Counter",
          .canClear = true}},
        {"running elsewhere, dragged over",
         empty,
         0,
         true,
         {.name = "Slot 4",
          .nameOpacity = 0.52,
          .opacity = 0.46,
          .fill = accentAt(0.17),
          .border = accentAt(0.85),
          .borderWidth = 1.5,
          .helpText = "Drop a script here or click to choose one.",
          .accessibilityLabel = "Empty script slot 4"}},
    };
    for (const auto& [what, slot, running, dragOver, look] : cases) {
        EXPECT_EQ(scripterSlotButtonLook(slot, running, dragOver, accent), look) << what;
    }
}

TEST(ScripterSlotButtonLook, EachFormHasItsMetrics) {
    // The first number is the button's height, which the view tests measure as 21 in the strip's
    // grid and 38 in the sidebar column.
    EXPECT_EQ(scripterSlotButtonMetrics(ScripterSlotButtonForm::compactCell),
              (ScripterSlotButtonMetrics{21, 8.3, 3, 4, 2}));
    EXPECT_EQ(scripterSlotButtonMetrics(ScripterSlotButtonForm::sideRow),
              (ScripterSlotButtonMetrics{38, 9, 5, 7, 1}));
    // Two rows of compact cells and their gap fill the grid's height.
    EXPECT_EQ(2 * 21 + scripterGridRowSpacing, scripterGridHeight);
}

TEST(ScripterGrid, TwoRowsOfTwentyOneAndTheirGapOrAllThreeSmallerInALowerPanel) {
    struct Case {
        const char* name;
        int index;
        double height;
        platform::Rect expected;
    };
    // Across 200 points, three columns of 64 and two gaps of 4 fill the width. Index 5 is row 1,
    // column 2: x = 2 * 68 = 136 and y = 21 + 4 = 25. At height 56 the 10 spare points leave 5
    // above, so index 3 starts at 5 + 25 = 30. At height 23 the vertical sizes are scaled by 23 /
    // 46, giving cells 10.5 high and a second row at 12.5, while the widths stay at 64.
    for (const Case& row : {
             Case{"first cell", 0, 46, {0, 0, 64, 21}},
             Case{"second row, third column", 5, 46, {136, 25, 64, 21}},
             Case{"taller panel: centred", 3, 56, {0, 30, 64, 21}},
             Case{"a panel 23 high: half of everything", 4, 23, {68, 12.5, 64, 10.5}},
         }) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(fittedGridCell(scripterGridShape, row.index, 200, row.height), row.expected);
    }
}

TEST(ScripterPresetName, SaveIsEnabledOnceTheNameHasMoreThanBlanks) {
    EXPECT_FALSE(scripterPresetNameCanBeSaved(""));
    // Line breaks and tabs count as blanks too; blanks around real text, as in the next case, do
    // no harm.
    EXPECT_FALSE(scripterPresetNameCanBeSaved(" \n\t "));
    EXPECT_TRUE(scripterPresetNameCanBeSaved("  Day 1 "));
}

}  // namespace
}  // namespace lumora
