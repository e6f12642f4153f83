/*
 * Tests the sidebar's tools region, whose four headers control three accordion sections and one
 * popover. A header click goes through the region to the view model, and the tests read back both
 * the widgets and the selected panel. Capture, Scripter and Adjust open a panel in place, one at a
 * time. Light has no section: its header mirrors a popover flag in the model, which can also
 * change from elsewhere. Open panels and popovers must outlive the model's repeated change
 * signals.
 */
#include <gtest/gtest.h>

#include "ui/kit/DockTileSymbol.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/Popover.h"
#include "ui/scripter/SideScripterPanelView.h"
#include "ui/side/SideAccordionChildren.h"
#include "ui/side/SideAccordionSectionHeader.h"
#include "ui/side/SideAdjustPanelView.h"
#include "ui/side/SideCaptureModeButton.h"
#include "ui/side/SideCaptureModePanelView.h"
#include "ui/side/SideRegionHost.h"
#include "ui/side/SideSectionLabel.h"
#include "ui/side/SideUtilityPanelRegionView.h"
#include "ui/utility/LightSettingsPopover.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

using enum UtilityPanel;

class SideUtilityPanelRegionViewTest : public WorkspaceFixture {
protected:
    // Builds a new region with Capture open, whatever panel the settings hold, and points model
    // and region at it. Each test calls it once, before anything else, because both pointers are
    // null until then.
    ui::SideUtilityPanelRegionView& makeRegion(int width = 76) {
        model = &open();
        region = new ui::SideUtilityPanelRegionView(*model, width, captureMode);
        showInSidebar(host, *region);
        return *region;
    }

    // Asks the headers rather than the region which of them look expanded. The two can differ:
    // with the light popover open, the region has no expanded panel, yet the Light header shows as
    // expanded.
    std::vector<UtilityPanel> expandedHeaders() const {
        std::vector<UtilityPanel> expanded;
        for (const auto panel :
             {captureMode, lightSettings, UtilityPanel::scripter, captureOneAdjust}) {
            if (region->header(panel)->isExpanded()) {
                expanded.push_back(panel);
            }
        }
        return expanded;
    }
    UtilityPanel selectedPanel() const {
        return model->settings().state().orvoSettings.selectedUtilityPanel;
    }
    bool isLightPopoverOpen() const {
        return model->lightTable().state().isLightSettingsPopoverOpen;
    }

    DockViewModel* model = nullptr;
    QWidget host;
    ui::SideUtilityPanelRegionView* region = nullptr;
};

TEST_F(SideUtilityPanelRegionViewTest, AFreshRegionShowsToolsWithCaptureOpen) {
    makeRegion();
    EXPECT_EQ(region->findChild<ui::SideSectionLabel*>()->label().text(), "TOOLS");
    QStringList titles;
    // Starts below zero so that a first header at y 0 still passes; from then on each header must
    // lie lower than the one before it.
    int previousTop = -1;
    for (const auto panel :
         {captureMode, lightSettings, UtilityPanel::scripter, captureOneAdjust}) {
        auto* header = region->header(panel);
        titles << header->titleLabel().text();
        EXPECT_GT(header->y(), previousTop);
        previousTop = header->y();
        EXPECT_EQ(header->width(), 76);
    }
    EXPECT_EQ(titles, (QStringList{"CAPTURE", "LIGHT", "SCRIPTER", "ADJUST"}));
    // Light opens a popover instead of a section underneath, so its header has no chevron.
    EXPECT_EQ(region->header(lightSettings)->chevron(), nullptr);
    EXPECT_EQ(region->header(captureMode)->toolTip(),
              "Show focus bracket, exposure bracket, and plates tools.");

    EXPECT_EQ(region->expandedPanel(), captureMode);
    EXPECT_EQ(expandedHeaders(), (std::vector{captureMode}));
    // The cast gives null both when no panel is open and when the open one is of another type, so
    // the assertion below covers both.
    auto* panel = qobject_cast<ui::SideCaptureModePanelView*>(region->openPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->findChildren<ui::SideCaptureModeButton*>().size(), 3);
    // The column's 76 less 14 of padding leaves 62, which the button fills.
    EXPECT_EQ(panel->button(CaptureMode::plates)->width(), 62);
    // The open section sits right under its header, above Light.
    EXPECT_GT(region->openChildren()->y(), region->header(captureMode)->y());
    EXPECT_LT(region->openChildren()->y(), region->header(lightSettings)->y());
}

TEST_F(SideUtilityPanelRegionViewTest, OpeningASectionSelectsItsPanelAndClosingLeavesIt) {
    makeRegion();
    region->header(UtilityPanel::scripter)->click();
    EXPECT_EQ(region->expandedPanel(), UtilityPanel::scripter);
    EXPECT_EQ(expandedHeaders(), (std::vector{UtilityPanel::scripter}));
    EXPECT_NE(qobject_cast<ui::SideScripterPanelView*>(region->openPanel()), nullptr);
    EXPECT_EQ(selectedPanel(), UtilityPanel::scripter);
    // The selection is checked twice, in the model's live state and in the stored settings, as a
    // click has to reach both.
    EXPECT_EQ(storedSettings().selectedUtilityPanel, UtilityPanel::scripter);

    region->header(UtilityPanel::scripter)->click();
    EXPECT_EQ(region->expandedPanel(), std::nullopt);
    EXPECT_EQ(region->openPanel(), nullptr);
    EXPECT_TRUE(expandedHeaders().empty());
    // Closing clears what is expanded but not what is selected, so the two must be kept as
    // separate values.
    EXPECT_EQ(selectedPanel(), UtilityPanel::scripter);

    region->header(captureOneAdjust)->click();
    EXPECT_NE(qobject_cast<ui::SideAdjustPanelView*>(region->openPanel()), nullptr);
    EXPECT_EQ(selectedPanel(), captureOneAdjust);
}

TEST_F(SideUtilityPanelRegionViewTest, LightClosesTheOpenSectionAndTogglesTheSharedPopover) {
    makeRegion();
    // Opens Adjust first so that the Light click has a section to close; from the starting state
    // it would be Capture.
    region->header(captureOneAdjust)->click();
    region->header(lightSettings)->click();
    EXPECT_EQ(region->expandedPanel(), std::nullopt);
    EXPECT_EQ(selectedPanel(), lightSettings);
    EXPECT_TRUE(isLightPopoverOpen());
    // The flag and the popover window are checked side by side, since one could change without the
    // other.
    EXPECT_TRUE(region->lightPopover()->isPresented());
    EXPECT_NE(region->lightPopover()->findChild<ui::LightSettingsPopover*>(), nullptr);
    EXPECT_EQ(region->lightPopover()->shownEdge(), PopoverEdge::right);
    EXPECT_EQ(expandedHeaders(), (std::vector{lightSettings}));

    // A click outside closes it everywhere: the view model's flag goes false.
    region->lightPopover()->hide();
    EXPECT_FALSE(isLightPopoverOpen());
    EXPECT_TRUE(expandedHeaders().empty());

    // Opened and closed from elsewhere (the strip), the header follows.
    model->lightTable().setLightSettingsPopoverOpen(true);
    EXPECT_TRUE(region->lightPopover()->isPresented());
    EXPECT_EQ(expandedHeaders(), (std::vector{lightSettings}));
    // The popover was opened through the model, not by this header. The click must still close it,
    // which works only if the toggle goes by the shared flag and not by a state of the header's
    // own.
    region->header(lightSettings)->click();
    EXPECT_FALSE(isLightPopoverOpen());
    EXPECT_FALSE(region->lightPopover()->isPresented());
}

TEST_F(SideUtilityPanelRegionViewTest, ANarrowColumnGivesItsPanelsTheFloorWidth) {
    makeRegion(50);
    // 50 less the padding of 14 would be 36, so the floor of 42 applies, and the button below gets
    // that same width.
    EXPECT_EQ(region->openChildren()->innerWidth(), 42);
    auto* panel = qobject_cast<ui::SideCaptureModePanelView*>(region->openPanel());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->button(CaptureMode::focusBracket)->width(), 42);
}

TEST_F(SideUtilityPanelRegionViewTest, OpenSectionsAndPopoversSurviveChangeSignals) {
    makeRegion();
    region->header(captureOneAdjust)->click();
    auto* panel = qobject_cast<ui::SideAdjustPanelView*>(region->openPanel());
    ASSERT_NE(panel, nullptr);
    // Opens a tool popover inside the panel, so the signals have nested state to destroy if the
    // region rebuilt its section.
    panel->tile(CaptureOneAdjustTool::guides)->click();
    ASSERT_TRUE(panel->popover(CaptureOneAdjustTool::guides)->isPresented());

    // The live refresh fires the change signal again and again.
    for (int tick = 0; tick < 5; ++tick) {
        model->changes().notifyChanged();
    }
    // A theme change has to recolour the header's icon in place: the panel's address, its selected
    // tool and its popover are all expected to stay as they were.
    model->preferences().setThemeColor(ThemeColor::purple);
    EXPECT_EQ(region->openPanel(), panel);
    EXPECT_EQ(panel->selectedTool(), CaptureOneAdjustTool::guides);
    EXPECT_TRUE(panel->popover(CaptureOneAdjustTool::guides)->isPresented());
    EXPECT_EQ(region->header(captureOneAdjust)->icon().colour(),
              ui::toQColor(accentColor(ThemeColor::purple)));

    // Reopened, a section's panel starts afresh: no tool popover.
    region->header(captureOneAdjust)->click();
    // The first click closed the section and this one opens it again. The check is on the selected
    // tool and not on the address, because a new panel may be given the address of a deleted one.
    region->header(captureOneAdjust)->click();
    settleWidgets();
    auto* reopened = qobject_cast<ui::SideAdjustPanelView*>(region->openPanel());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->selectedTool(), std::nullopt);
}

}  // namespace
}  // namespace lumora::testing
