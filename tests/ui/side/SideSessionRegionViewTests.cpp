/*
 * Drives the sidebar's session region through header clicks and checks which section is open,
 * which panel widgets exist and which panel the settings keep. A test reaches the view through one
 * lazy accessor, clicks a header, then compares the view's state with the stored settings. Folders
 * and References are written to the settings when opened, while Compare and closing write nothing.
 * The last test fires the model's change signal repeatedly and expects the same widgets to stay
 * alive.
 */
#include "ui/kit/Popover.h"
#include "ui/side/FolderCompareSection.h"
#include "ui/side/SideAccordionSectionHeader.h"
#include "ui/side/SideSessionFolderPanel.h"
#include "ui/side/SideSessionReferencesPanel.h"
#include "ui/side/SideSessionRegionView.h"
#include "ui/side/SideViewFixture.h"

namespace lumora::testing {
namespace {

using Section = MacSessionSection;

class SideSessionRegionViewTest : public SideViewFixture {
protected:
    // Builds and shows the view on the first call only; later calls return that same view and
    // ignore the width. A test that needs another width must therefore pass it in its first call,
    // and any settings the view should start with must be made before it.
    ui::SideSessionRegionView& region(double width = 76) {
        if (!view) {
            view = std::make_unique<ui::SideSessionRegionView>(model(), width);
            view->show();
        }
        return *view;
    }

    SessionPanel storedPanel() { return storedSettings().selectedSessionPanel; }

    std::unique_ptr<ui::SideSessionRegionView> view;
};

TEST_F(SideSessionRegionViewTest, AFreshRegionOpensFolderAndOneSectionOpensAtATime) {
    // Set before the first region() call, so the view is built with references already stored and
    // still has to open Folders.
    model().preferences().selectSessionPanel(SessionPanel::references);
    EXPECT_EQ(region().expandedSection(), Section::folders) << "not read back from the settings";
    ASSERT_NE(region().folderPanel(), nullptr);
    EXPECT_EQ(region().compareSection(), nullptr);
    EXPECT_EQ(region().header(Section::folders).toolTip(),
              "Show folder counts, formats, and refresh tools for the assigned session.");

    region().header(Section::folders).click();
    EXPECT_EQ(region().expandedSection(), std::nullopt);
    EXPECT_EQ(region().folderPanel(), nullptr) << "closing removes its tiles";
    EXPECT_EQ(storedPanel(), SessionPanel::references) << "closing stores nothing";

    region().header(Section::compare).click();
    EXPECT_EQ(region().expandedSection(), Section::compare);
    ASSERT_NE(region().compareSection(), nullptr);
    EXPECT_EQ(region().compareSection()->layout().kind, ui::FolderCompareSectionLayout::Kind::side);
    EXPECT_EQ(storedPanel(), SessionPanel::references) << "Compare stores nothing";

    // The stored panel has been references since the start, so reading folders after this click
    // proves that the click wrote it.
    region().header(Section::folders).click();
    EXPECT_EQ(storedPanel(), SessionPanel::folders);
    region().header(Section::references).click();
    EXPECT_EQ(region().expandedSection(), Section::references);
    EXPECT_EQ(region().folderPanel(), nullptr);
    ASSERT_NE(region().referencesPanel(), nullptr);
    EXPECT_EQ(storedPanel(), SessionPanel::references);
}

TEST_F(SideSessionRegionViewTest, ANarrowRegionGivesItsTilesTheFloorWidth) {
    // The padding takes 14, so a width of 50 would leave 36; the inner width is held at 42 instead
    // and the tiles follow it.
    EXPECT_DOUBLE_EQ(region(50).innerWidth(), 42);
    ASSERT_NE(region().folderPanel(), nullptr);
    EXPECT_EQ(region().folderPanel()->tile(ui::SideSessionFolderPanel::Tile::capture).width(), 42);
}

TEST_F(SideSessionRegionViewTest, OpenPopoversAndSectionsSurviveChangeSignals) {
    // The pointer is kept across the signals: an equal address afterwards shows that the panel was
    // not rebuilt, which would have lost its open popover.
    auto* panel = region().folderPanel();
    panel->tile(ui::SideSessionFolderPanel::Tile::capture).click();
    ASSERT_TRUE(panel->popover(ui::SideSessionFolderPanel::Tile::capture).isPresented());
    announceChanges();
    EXPECT_EQ(region().folderPanel(), panel);
    EXPECT_TRUE(panel->popover(ui::SideSessionFolderPanel::Tile::capture).isPresented());

    region().header(Section::compare).click();
    auto* compare = region().compareSection();
    model().folders().setFolderComparePopoverOpen(true);
    announceChanges();
    EXPECT_EQ(region().compareSection(), compare);
    EXPECT_EQ(region().expandedSection(), Section::compare);
}

}  // namespace
}  // namespace lumora::testing
