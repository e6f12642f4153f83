/*
 * Pins the fixed wording of the adjustment tools, the rule that decides whether a bank has a
 * selected preset, and the font of the panel labels. These are plain function calls on values,
 * with no widgets or view model. A change in wording or in the order of the tools has to be made
 * here as well.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "ui/adjust/CaptureOneAdjustToolTexts.h"

namespace lumora {
namespace {

TEST(CaptureOneAdjustToolTextsTest, EachToolsLabelTitleSymbolAndHelpInDisplayOrder) {
    using enum CaptureOneAdjustTool;
    EXPECT_EQ(captureOneAdjustToolsInOrder(),
              (std::vector<CaptureOneAdjustTool>{styles, guides, overlays, exports}));
    // The columns are tool, panel label, popover title, symbol name and help text. Label and title
    // are separate because they differ for three of the tools, such as "Style" and "Styles".
    const std::tuple<CaptureOneAdjustTool, std::string_view, std::string_view, std::string_view,
                     std::string_view>
        cases[] = {
            {styles, "Style", "Styles", "paintpalette",
             "Save the current Capture One style, or apply the saved style to the active "
             "session."},
            {guides, "Guides", "Guides", "ruler",
             "Save the current Capture One guides, or restore saved guides for the active "
             "session."},
            {overlays, "Overlay", "Overlays", "square.on.square",
             "Save the current Capture One overlay, or restore the saved overlay for the active "
             "session."},
            {exports, "Export", "Export Recipes", "shippingbox",
             "Save the enabled Capture One export recipes, or re-enable them in another "
             "session."},
        };
    for (const auto& [tool, label, title, symbol, help] : cases) {
        const auto texts = captureOneAdjustToolTexts(tool);
        EXPECT_EQ(texts.panelLabel, label);
        EXPECT_EQ(texts.popoverTitle, title);
        EXPECT_EQ(texts.symbolName, symbol);
        EXPECT_EQ(texts.helpText, help);
    }
}

// Both halves of the rule count: an id must be set and an entry must carry it. The popover's Apply
// button is looser and looks at the id alone.
TEST(CaptureOneAdjustToolTextsTest, OnlyABankWhoseSelectionNamesAnEntryHasASelectedPreset) {
    using enum CaptureOneAdjustTool;
    CaptureOneAdjustState state;
    const auto guidesID = Uuid::random();
    state.guides.add(SavedGuidesReference{}, "Thirds", guidesID);
    // Entries without a selection, and a selection naming no entry (a damaged file).
    state.overlays.add(SavedOverlayReference{}, "Frame", Uuid::random());
    // add() leaves the new entry selected, as the guides bank relies on, so the selection has to
    // be reset to get an entry without one.
    state.overlays.selectedID.reset();
    state.exports.add(SavedExportRecipesReference{}, "JPEG", Uuid::random());
    state.exports.selectedID = Uuid::random();

    EXPECT_FALSE(hasSelectedPreset(styles, state));
    EXPECT_TRUE(hasSelectedPreset(guides, state));
    EXPECT_FALSE(hasSelectedPreset(overlays, state));
    EXPECT_FALSE(hasSelectedPreset(exports, state));
    for (const auto tool : captureOneAdjustToolsInOrder()) {
        EXPECT_FALSE(hasSelectedPreset(tool, CaptureOneAdjustState::empty()));
    }
}

TEST(CaptureOneAdjustToolTextsTest, CompactStripLabelsAreRegularNineOthersBoldNinePointTwo) {
    EXPECT_EQ(adjustPanelLabelFont(true), (AdjustPanelLabelFont{9, false}));
    EXPECT_EQ(adjustPanelLabelFont(false), (AdjustPanelLabelFont{9.2, true}));
}

}  // namespace
}  // namespace lumora
