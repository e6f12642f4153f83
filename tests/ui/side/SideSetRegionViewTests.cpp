/*
 * Tests the sidebar's set region in a host widget, wired to a real view model and run loop. Clicks
 * go in through the notes button and the set tile; results are read from the widgets and from the
 * model's state. The notes popover is tied to a flag in the model, while the set popover's open
 * state is asked of the region itself. Both must open again after being closed from outside.
 */
#include <gtest/gtest.h>

#include "ui/kit/FittedLabel.h"
#include "ui/kit/Popover.h"
#include "ui/kit/QtColors.h"
#include "ui/sets/SetPopover.h"
#include "ui/side/SideRegionHost.h"
#include "ui/side/SideSetRegionView.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

class SideSetRegionViewTest : public WorkspaceFixture {
protected:
    // Must run first in a test, since model and region are null until then. The later calls to the
    // model act on the one the region was built with.
    ui::SideSetRegionView& makeRegion() {
        model = &open();
        region = new ui::SideSetRegionView(*model, runLoop, 76);
        showInSidebar(host, *region);
        return *region;
    }
    bool isNotesOpen() const { return model->setTexts().state().isSetNotesPopoverOpen; }
    QColor accent() const {
        return ui::toQColor(accentColor(model->settings().state().orvoSettings.themeColor));
    }

    DockViewModel* model = nullptr;
    QWidget host;
    ui::SideSetRegionView* region = nullptr;
};

TEST_F(SideSetRegionViewTest, TileNamesTheSessionOnceOneIsAssigned) {
    makeRegion();
    EXPECT_EQ(region->notesButton().size(), QSize(76, 16));
    EXPECT_EQ(region->setTile().size(), QSize(76, 58));
    // QRect::bottom() is the last row inside the rectangle, hence the extra 1. A 16-high button at
    // y 0 has bottom 15, so a tile at y 20 gives 20 - 15 - 1 = 4.
    EXPECT_EQ(region->setTile().y() - region->notesButton().geometry().bottom() - 1, 4);
    EXPECT_EQ(region->sessionTitle().text(), "SELECT SESSION");
    EXPECT_EQ(region->setTile().toolTip(),
              "Choose the Capture One session and manage this Slot's sets.");

    model->sessions().assignSession(openSession("Spring Lookbook.cosessiondb"));
    // Drains the run loop before the title is read, so that work queued by the assignment has been
    // done.
    runLoop.runUntilIdle();
    EXPECT_EQ(region->sessionTitle().text(), "Spring Lookbook");
}

TEST_F(SideSetRegionViewTest, NotesIconAndHelpFollowTheNotesThemeAndWorkflow) {
    makeRegion();
    const int slot = model->sets().selectedSetSlot();
    EXPECT_EQ(region->notesIconColour(), ui::white(0.42));
    EXPECT_EQ(region->notesButton().toolTip(), "Add or edit notes for the current set.");

    // Text made only of spaces and line breaks counts as no notes, so the icon keeps its dim
    // white.
    model->setTexts().setNotes("  \n ", slot);
    EXPECT_EQ(region->notesIconColour(), ui::white(0.42));
    model->setTexts().setNotes("Key light at 45°", slot);
    EXPECT_EQ(region->notesIconColour(), accent());
    // The notes are untouched here, so the new colour can only come from the icon following the
    // theme.
    model->preferences().setThemeColor(ThemeColor::teal);
    EXPECT_EQ(region->notesIconColour(), ui::toQColor(accentColor(ThemeColor::teal)));

    model->settings().modifySettings(
        [](OrvoSettings& settings) { settings.sessionWorkflowMode = SessionWorkflowMode::multi; });
    EXPECT_EQ(region->notesButton().toolTip(), "Add or edit notes for the current session.");
}

TEST_F(SideSetRegionViewTest, NotesCapsuleTogglesTheSharedFlagAndAnOutsideCloseClearsIt) {
    makeRegion();
    region->notesButton().click();
    EXPECT_TRUE(isNotesOpen());
    EXPECT_TRUE(region->notesPopoverWindow().isPresented());
    EXPECT_EQ(region->notesPopoverWindow().shownEdge(), PopoverEdge::right);

    // Stands for a close that doesn't go through the button. The flag has to follow it: were it
    // still true, the next click would switch it off instead of opening the popover.
    region->notesPopoverWindow().hide();
    EXPECT_FALSE(isNotesOpen());
    // The next click opens it again at once.
    region->notesButton().click();
    EXPECT_TRUE(isNotesOpen());
    EXPECT_TRUE(region->notesPopoverWindow().isPresented());
    region->notesButton().click();
    EXPECT_FALSE(region->notesPopoverWindow().isPresented());
}

TEST_F(SideSetRegionViewTest, SetPopoverIsTheRegionsOwnAndSurvivesChangeSignals) {
    makeRegion();
    region->setTile().click();
    EXPECT_TRUE(region->isShowingSetPopover());
    EXPECT_TRUE(region->setPopoverWindow().isPresented());
    // Kept to compare after the signals: the same address shows that the popover's content was not
    // built anew, so what the user was doing in it is not lost.
    auto* content = region->setPopover();
    ASSERT_NE(content, nullptr);
    EXPECT_FALSE(isNotesOpen());

    for (int tick = 0; tick < 5; ++tick) {
        model->changes().notifyChanged();
    }
    EXPECT_TRUE(region->setPopoverWindow().isPresented());
    EXPECT_EQ(region->setPopover(), content);

    region->setPopoverWindow().hide();
    EXPECT_FALSE(region->isShowingSetPopover());
    region->setTile().click();
    EXPECT_TRUE(region->setPopoverWindow().isPresented());
}

}  // namespace
}  // namespace lumora::testing
