/*
 * Runs the sidebar's adjust panel over a workspace view model and checks its tool tiles, the clear
 * row under them and the popovers the tiles open. A test calls makePanel first: it stores an
 * adjust state for the selected set, builds the panel and fills the pointers that the other
 * helpers read. litTiles and presented turn tile colours and popover visibility into lists of
 * tools, so one comparison also shows that the tools left out are unlit or closed.
 */
#include <gtest/gtest.h>

#include "ui/adjust/AdjustSamples.h"
#include "ui/adjust/CaptureOneAdjustPopover.h"
#include "ui/adjust/CaptureOneAdjustToolTexts.h"
#include "ui/kit/FittedLabel.h"
#include "ui/kit/Popover.h"
#include "ui/side/SideAdjustActionRow.h"
#include "ui/side/SideAdjustPanelView.h"
#include "ui/side/SideRegionHost.h"
#include "ui/side/SideToolTile.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

using enum CaptureOneAdjustTool;

// The host widget is destroyed before the base fixture, and it takes the panel, its child, down
// with it.
class SideAdjustPanelViewTest : public WorkspaceFixture {
protected:
    ui::SideAdjustPanelView& makePanel(const CaptureOneAdjustState& state = {}) {
        model = &open();
        // The state is stored under the selected set's slot before the panel is built, so the
        // panel's first look already reflects it.
        storeAdjustState(storage(), *model, model->sets().selectedSetSlot(), state);
        // showInSidebar gives the panel to host as a child, and host then owns it; the raw pointer
        // is just for access.
        panel = new ui::SideAdjustPanelView(*model, 62);
        showInSidebar(host, *panel);
        return *panel;
    }
    // A tile counts as lit when its symbol has the theme's accent colour. Results come in tool
    // order, so expected lists must be written in that order too.
    std::vector<CaptureOneAdjustTool> litTiles() const {
        const auto accent =
            ui::toQColor(accentColor(model->settings().state().orvoSettings.themeColor));
        std::vector<CaptureOneAdjustTool> lit;
        for (const auto tool : captureOneAdjustToolsInOrder()) {
            if (panel->tile(tool)->symbol().colour() == accent) {
                lit.push_back(tool);
            }
        }
        return lit;
    }
    std::vector<CaptureOneAdjustTool> presented() const {
        std::vector<CaptureOneAdjustTool> shown;
        for (const auto tool : captureOneAdjustToolsInOrder()) {
            if (panel->popover(tool)->isPresented()) {
                shown.push_back(tool);
            }
        }
        return shown;
    }
    QAbstractButton& clear() const { return panel->actionRow()->clearButton(); }

    DockViewModel* model = nullptr;
    QWidget host;
    ui::SideAdjustPanelView* panel = nullptr;
};

TEST_F(SideAdjustPanelViewTest, TilesNameTheToolsAboveTheClearRow) {
    makePanel();
    QStringList titles;
    for (const auto tool : captureOneAdjustToolsInOrder()) {
        auto* tile = panel->tile(tool);
        titles << tile->titleLabel().text();
        EXPECT_EQ(tile->size(), QSize(62, 48));
        EXPECT_EQ(tile->toolTip(), QString::fromUtf8(captureOneAdjustToolTexts(tool).helpText));
    }
    EXPECT_EQ(titles, (QStringList{"Style", "Guides", "Overlay", "Export"}));
    EXPECT_EQ(clear().size(), QSize(62, 24));
    EXPECT_EQ(clear().toolTip(),
              "Clear this set's saved style, guides, overlay, and export recipes.");
    EXPECT_GT(panel->actionRow()->y(), panel->tile(exports)->y());
}

TEST_F(SideAdjustPanelViewTest, WithoutSelectionsTilesAreIdleAndClearIsDisabled) {
    makePanel();
    StatusHistory status(*model);
    EXPECT_TRUE(litTiles().empty());
    EXPECT_FALSE(clear().isEnabled());
    EXPECT_DOUBLE_EQ(panel->actionRow()->clearLook().opacity, 0.45);
    // Qt ignores click() on a disabled button, so no status line may appear.
    clear().click();
    EXPECT_TRUE(status.lines.empty());
}

TEST_F(SideAdjustPanelViewTest, ClearEnablesWithAnySelectionAndDropsThemAll) {
    CaptureOneAdjustState exportsOnly;
    addPresets(exportsOnly.exports, {"Web JPEG"});
    // A selection that names no entry is none.
    addPresets(exportsOnly.guides, {"Thirds"});
    exportsOnly.guides.selectedID = Uuid::random();
    makePanel(exportsOnly);
    // Only exports lights up, although guides also holds an entry and a selected ID: the random ID
    // matches none of its entries.
    EXPECT_EQ(litTiles(), (std::vector{exports}));
    EXPECT_TRUE(clear().isEnabled());

    // The stored state changes under a panel that is already built, so the tiles have to follow
    // the model and not just their state at construction.
    storeAdjustState(storage(), *model, model->sets().selectedSetSlot(), sampleAdjustState());
    EXPECT_EQ(litTiles(), (std::vector{styles, guides}));

    clear().click();
    EXPECT_TRUE(litTiles().empty());
    EXPECT_FALSE(clear().isEnabled());
    // The saved presets stay.
    EXPECT_EQ(model->adjust().state().captureOneAdjustState.styles.entries.size(), 2u);
}

TEST_F(SideAdjustPanelViewTest, OneToolPopoverAtATimeAndAnOutsideCloseClearsOnlyItsOwn) {
    makePanel(sampleAdjustState());
    panel->tile(guides)->click();
    EXPECT_EQ(panel->selectedTool(), guides);
    EXPECT_EQ(presented(), (std::vector{guides}));
    EXPECT_EQ(panel->popover(guides)->shownEdge(), PopoverEdge::right);
    ASSERT_NE(panel->popoverContent(guides), nullptr);

    panel->tile(styles)->click();
    EXPECT_EQ(presented(), (std::vector{styles}));
    // The old popover's late close report leaves the new choice.
    panel->popover(guides)->hide();
    EXPECT_EQ(panel->selectedTool(), styles);

    panel->popover(styles)->hide();
    EXPECT_EQ(panel->selectedTool(), std::nullopt);
    EXPECT_TRUE(presented().empty());

    panel->tile(overlays)->click();
    // A change signal updates the panel while a popover is open, and that popover has to stay up.
    model->changes().notifyChanged();
    EXPECT_EQ(presented(), (std::vector{overlays}));
    // The popover's own close action ends the same way.
    panel->popoverContent(overlays)->closeButton()->click();
    EXPECT_EQ(panel->selectedTool(), std::nullopt);
    EXPECT_TRUE(presented().empty());
}

}  // namespace
}  // namespace lumora::testing
