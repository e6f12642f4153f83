/*
 * Checks the sidebar's column of capture mode tiles: their layout, the highlight that follows a
 * running bracket or plate protocol, and the popovers they open. makePanel has to run first, since
 * it connects the model and fills the pointers that the helpers and later checks use. highlighted
 * and presented collect the modes in tile order, so comparing with a one-element list also shows
 * that the other two modes are off. Presets are written straight to the store on disk to show when
 * the panel reads them again.
 */
#include <gtest/gtest.h>

#include "capture/ModePresetStore.h"
#include "ui/capture/CaptureModeDetailPopover.h"
#include "ui/capture/CaptureModeViewFixture.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/Popover.h"
#include "ui/side/SideCaptureModeButton.h"
#include "ui/side/SideCaptureModePanelView.h"
#include "ui/side/SideRegionHost.h"

namespace lumora::testing {
namespace {

using enum CaptureMode;

// The panel belongs to host after showInSidebar, and host is destroyed before the base fixture.
class SideCaptureModePanelViewTest : public CaptureModeViewFixture {
protected:
    ui::SideCaptureModePanelView& makePanel() {
        model = &openConnected();
        panel = new ui::SideCaptureModePanelView(*model, 62);
        showInSidebar(host, *panel);
        return *panel;
    }
    std::vector<CaptureMode> highlighted() const {
        std::vector<CaptureMode> lit;
        for (const auto mode : {focusBracket, exposureBracket, plates}) {
            if (panel->button(mode)->isHighlighted()) {
                lit.push_back(mode);
            }
        }
        return lit;
    }
    std::vector<CaptureMode> presented() const {
        std::vector<CaptureMode> open;
        for (const auto mode : {focusBracket, exposureBracket, plates}) {
            if (panel->popover(mode)->isPresented()) {
                open.push_back(mode);
            }
        }
        return open;
    }

    QWidget host;
    ui::SideCaptureModePanelView* panel = nullptr;
};

TEST_F(SideCaptureModePanelViewTest, TilesStandInAColumnWithTheirTitlesAndHelp) {
    makePanel();
    // Starting at -5 lets the first tile pass the same gap check as the others: at y 0 the gap is
    // 0 - (-5) = 5. With a height of 48 the next tiles then stand at 53 and 106.
    int previousBottom = -5;
    for (const auto mode : {focusBracket, exposureBracket, plates}) {
        auto* tile = panel->button(mode);
        EXPECT_EQ(tile->size(), QSize(62, 48));
        EXPECT_EQ(tile->y() - previousBottom, 5);
        previousBottom = tile->y() + tile->height();
        EXPECT_EQ(tile->titleLabel().text(),
                  QString::fromUtf8(sideCaptureModeTileTexts(mode).title));
        EXPECT_EQ(tile->toolTip(), QString::fromUtf8(sideCaptureModeTileTexts(mode).helpText));
    }
}

TEST_F(SideCaptureModePanelViewTest, HighlightFollowsARunAndThePlateProtocol) {
    makePanel();
    EXPECT_TRUE(highlighted().empty());

    modes().startBracket(true);
    EXPECT_EQ(highlighted(), (std::vector{exposureBracket}));
    // The highlight follows the run and not the click: it was lit without a tile being pressed,
    // and it has to go out when the run ends.
    finishRun();
    EXPECT_TRUE(highlighted().empty());

    modes().startPlateProtocol();
    drain();
    EXPECT_EQ(highlighted(), (std::vector{plates}));
    const auto accent =
        ui::toQColor(accentColor(model->settings().state().orvoSettings.themeColor));
    // An active tile differs in two ways: its symbol takes the theme accent and its title gets a
    // stronger white, 0.88 against 0.62 on an idle tile.
    EXPECT_EQ(panel->button(plates)->symbol().colour(), accent);
    EXPECT_EQ(panel->button(plates)->look().title, whiteAt(0.88));
    EXPECT_EQ(panel->button(focusBracket)->look().title, whiteAt(0.62));
    modes().stopPlateProtocol();
    finishRun();
    EXPECT_TRUE(highlighted().empty());
}

TEST_F(SideCaptureModePanelViewTest, AClickReloadsThePresetsThenOpensItsPopoverBesideTheSidebar) {
    makePanel();
    // Another strip saved a preset since this one read the file.
    ASSERT_TRUE(ModePresetStore(root()).saveExposurePreset("Wide", {}));
    // The preset was saved past the model, so the model's list is still empty until the click
    // below reloads it.
    EXPECT_TRUE(modes().state().exposurePresets.empty());

    panel->button(exposureBracket)->click();
    EXPECT_EQ(modes().state().exposurePresets.size(), 1u);
    EXPECT_EQ(panel->selectedMode(), exposureBracket);
    EXPECT_EQ(presented(), (std::vector{exposureBracket}));
    EXPECT_EQ(panel->popover(exposureBracket)->shownEdge(), PopoverEdge::right);
    // A null content would crash the lines that follow, so the test stops here if there is none.
    ASSERT_NE(panel->popoverContent(exposureBracket), nullptr);
    EXPECT_EQ(panel->popoverContent(exposureBracket)->backButton(), nullptr);

    // Another tile replaces it; the late dismissal of the old one keeps the new choice.
    panel->button(focusBracket)->click();
    EXPECT_EQ(presented(), (std::vector{focusBracket}));
    // This popover is already closed; hiding it again must not clear a selection that now belongs
    // to another mode.
    panel->popover(exposureBracket)->hide();
    EXPECT_EQ(panel->selectedMode(), focusBracket);

    // A click outside and the close action both clear it; the tile opens it again, reading the
    // presets again every time.
    panel->popover(focusBracket)->hide();
    EXPECT_EQ(panel->selectedMode(), std::nullopt);
    // Saved while no popover is open, so the next click has to find both Wide and Tight, two
    // presets in all.
    ASSERT_TRUE(ModePresetStore(root()).saveExposurePreset("Tight", {}));
    panel->button(exposureBracket)->click();
    EXPECT_EQ(modes().state().exposurePresets.size(), 2u);
    panel->popoverContent(exposureBracket)->closeButton()->click();
    EXPECT_EQ(panel->selectedMode(), std::nullopt);
    EXPECT_TRUE(presented().empty());
    // The close action must leave the tile usable: a single click opens the popover again, with no
    // extra click to get back in step.
    panel->button(exposureBracket)->click();
    EXPECT_EQ(presented(), (std::vector{exposureBracket}));
}

}  // namespace
}  // namespace lumora::testing
