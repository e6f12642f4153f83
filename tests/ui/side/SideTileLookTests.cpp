/*
 * Checks the colours, texts and selection rules behind the side tiles, without building a widget.
 * The look functions take state flags and an accent colour and return a value that is compared as
 * a whole, so one wrong opacity fails the case. The preset test works on an adjust state and asks
 * whether its selection still points at an entry.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "ui/adjust/CaptureOneAdjustToolTexts.h"
#include "ui/side/SideTileLook.h"

namespace lumora {
namespace {

TEST(SideTileLookTest, CaptureModeTileLightsWhileRunningOrActiveAndBrightensItsTitleWhenActive) {
    const auto accent = accentColor(ThemeColor::pink);
    const SideTileLook idle{withOpacity(dockControlFill, 0.82), withOpacity(dockHairline, 0.5),
                            whiteAt(0.62), whiteAt(0.62)};
    // The lit looks share their accent colours and differ only in the title's opacity. Running
    // alone keeps the idle title's 0.62; active raises it to 0.88, whether or not the mode is
    // running.
    const auto lit = [&](double title) {
        return SideTileLook{withOpacity(accent, 0.09), withOpacity(accent, 0.44), accent,
                            whiteAt(title)};
    };
    const std::tuple<bool, bool, SideTileLook> cases[] = {
        {false, false, idle},
        {true, false, lit(0.62)},
        {false, true, lit(0.88)},
        {true, true, lit(0.88)},
    };
    for (const auto& [running, active, look] : cases) {
        EXPECT_EQ(sideCaptureModeTileLook(running, active, accent), look)
            << running << " " << active;
    }
}

TEST(SideTileLookTest, AdjustTileLightsWithASelectedPreset) {
    const auto accent = accentColor(ThemeColor::green);
    EXPECT_EQ(sideAdjustToolTileLook(true, accent),
              (SideTileLook{withOpacity(accent, 0.09), withOpacity(accent, 0.44), accent,
                            whiteAt(0.86)}));
    EXPECT_EQ(sideAdjustToolTileLook(false, accent),
              (SideTileLook{withOpacity(dockControlFill, 0.82), withOpacity(dockHairline, 0.5),
                            whiteAt(0.62), whiteAt(0.62)}));
}

// The line break is part of the title and splits the two bracket names over two lines; Plates
// stays on one.
TEST(SideTileLookTest, CaptureModeTilesKeepTheirTitlesSymbolsAndHelp) {
    const std::tuple<CaptureMode, std::string_view, std::string_view, std::string_view> cases[] = {
        {CaptureMode::focusBracket, "Focus\nBracket", "scope",
         "Open Focus Bracket capture settings."},
        {CaptureMode::exposureBracket, "Exposure\nBracket", "plusminus",
         "Open Exposure Bracket capture settings."},
        {CaptureMode::plates, "Plates", "rectangle.stack", "Open Plates capture settings."},
    };
    for (const auto& [mode, title, symbol, help] : cases) {
        const auto texts = sideCaptureModeTileTexts(mode);
        EXPECT_EQ(texts.title, title);
        EXPECT_EQ(texts.symbol, symbol);
        EXPECT_EQ(texts.helpText, help);
    }
}

// Without a selection the accent plays no part: both colours fall back to faint white, the third
// value drops from 1 to 0.45 and the enabled flag is false.
TEST(SideTileLookTest, ClearIsEnabledAndTintedOnlyWithASelection) {
    const auto accent = accentColor(ThemeColor::orange);
    EXPECT_EQ(sideAdjustClearLook(true, accent),
              (SideAdjustClearLook{withOpacity(accent, 0.12), withOpacity(accent, 0.44), 1, true}));
    EXPECT_EQ(sideAdjustClearLook(false, accent),
              (SideAdjustClearLook{whiteAt(0.055), whiteAt(0.1), 0.45, false}));
}

TEST(SideTileLookTest, AnySelectedPresetCountsOnlyEntriesThatExist) {
    CaptureOneAdjustState state;
    EXPECT_FALSE(hasAnySelectedPreset(state));

    // Only an export-recipes preset selected.
    state.exports.add({}, "Web JPEG", Uuid::random());
    // Adding the entry also selected it, as nothing else sets the selection. One tool with a
    // selected preset is enough for the overall answer, while the tools are still told apart when
    // asked singly.
    EXPECT_TRUE(hasAnySelectedPreset(state));
    EXPECT_TRUE(hasSelectedPreset(CaptureOneAdjustTool::exports, state));
    EXPECT_FALSE(hasSelectedPreset(CaptureOneAdjustTool::styles, state));

    // A selected ID that names no entry is no selection.
    state.exports.selectedID = Uuid::random();
    EXPECT_FALSE(hasAnySelectedPreset(state));
}

}  // namespace
}  // namespace lumora
