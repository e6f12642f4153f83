/*
 * Checks that the presets stored for one tool become a list of IDs and names for the helper,
 * together with the selected ID.
 */
#include <gtest/gtest.h>

#include "mobile/wire/OrvoHelperAdjustState.h"

namespace lumora {
namespace {

TEST(HelperPresetBank, ListsEachToolsEntriesAndKeepsTheSelectionAsStored) {
    CaptureOneAdjustState state;
    const auto portrait = Uuid::random();
    const auto grid = Uuid::random();
    state.styles.add({.styleName = "Portrait"}, "Portrait", portrait);
    state.guides.add({}, "Grid", grid);
    state.guides.add({}, "Thirds", Uuid::random());
    // A selection that names no entry is still passed on.
    const auto gone = Uuid::random();
    state.guides.selectedID = gone;

    // The test never selects Portrait itself: adding the entry made it the selection.
    EXPECT_EQ(helperPresetBank(state, CaptureOneAdjustTool::styles),
              (OrvoHelperAdjustmentPresetBank{.entries = {{portrait, "Portrait"}},
                                              .selectedID = portrait}));
    const auto guides = helperPresetBank(state, CaptureOneAdjustTool::guides);
    // Entries keep the order in which they were added. The ID of "Thirds" was not kept, so only
    // its name is compared.
    ASSERT_EQ(guides.entries.size(), 2u);
    EXPECT_EQ(guides.entries[0], (OrvoHelperAdjustmentPreset{grid, "Grid"}));
    EXPECT_EQ(guides.entries[1].name, "Thirds");
    EXPECT_EQ(guides.selectedID, gone);
    // A tool without presets gives an empty bank, not an error.
    EXPECT_EQ(helperPresetBank(state, CaptureOneAdjustTool::exports),
              OrvoHelperAdjustmentPresetBank{});
}

}  // namespace
}  // namespace lumora
