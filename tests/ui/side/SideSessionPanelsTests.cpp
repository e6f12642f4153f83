/*
 * Drives two sidebar session panels over a workspace model: one with the folder and filter tiles,
 * the other with the call sheet, shot list and AirDrop tiles. Tests keep references to tiles and
 * read them again after model changes, so updates have to reach the widgets already on show. Where
 * a busy state matters, bridge calls are held first, the state is read while work is under way,
 * and settle then lets it finish. A second click on a tile closes its popover, so the number of
 * clicks matters throughout.
 */
#include <QMouseEvent>

#include "folders/FolderPaths.h"
#include "ui/folders/FolderNodeRowList.h"
#include "ui/folders/FolderTreePopover.h"
#include "ui/folders/SelectFilterPopover.h"
#include "ui/kit/Popover.h"
#include "ui/side/SideFolderTile.h"
#include "ui/side/SideSessionActionTile.h"
#include "ui/side/SideSessionFolderPanel.h"
#include "ui/side/SideSessionReferencesPanel.h"
#include "ui/side/SideSessionRefreshButton.h"
#include "ui/side/SideViewFixture.h"

namespace lumora::testing {
namespace {

using FolderTile = ui::SideSessionFolderPanel::Tile;
using ActionTile = ui::SideSessionReferencesPanel::Tile;

class SideSessionPanelsTest : public SideViewFixture {
protected:
    template <typename Panel>
    std::unique_ptr<Panel> shown(double width = 62) {
        // The panel has no parent, so the caller owns it. As a local of the test it is gone before
        // the fixture and its model are.
        auto panel = std::make_unique<Panel>(model(), width);
        panel->show();
        return panel;
    }

    CaptureOneSessionDescriptor assignShoot() {
        const auto session = openSession("Shoot");
        // The files are written before the session is assigned, so the count made for it finds
        // both and the Capture tile reads 2 CR3.
        writeFile(*session.capturePath + "/a.CR3", "raw");
        writeFile(*session.capturePath + "/b.CR3", "raw");
        model().sessions().assignSession(session);
        settle();
        return session;
    }
};

TEST_F(SideSessionPanelsTest, FolderTilesShowTheSessionAndTheFilterChips) {
    assignShoot();
    auto panel = shown<ui::SideSessionFolderPanel>(42);
    auto& filters = panel->tile(FolderTile::filters);
    EXPECT_EQ(filters.width(), 42) << "a 56-wide region gives its tiles 42";
    EXPECT_EQ(filters.bodyText(), "No filters");
    // isFiltered tells whether a filter is set, not whether images match: it turns true below even
    // though the tile then reads No matches.
    EXPECT_FALSE(filters.content().isFiltered);
    EXPECT_TRUE(filters.content().hidesIcon);
    EXPECT_EQ(filters.toolTip(), "Filters: No filter");
    EXPECT_EQ(panel->tile(FolderTile::capture).bodyText(), "2 CR3");
    EXPECT_TRUE(panel->tile(FolderTile::output).toolTip().startsWith("Output: 0"));

    // The same tile reference is read again after the filter is applied, so the panel has to
    // update the tile in place.
    SelectFilter filter;
    filter.ratings = {5};
    model().folders().applySelectFilter(filter);
    settle();
    EXPECT_TRUE(filters.content().isFiltered);
    EXPECT_EQ(filters.bodyText(), "No matches") << "no image carries five stars";
    EXPECT_EQ(filters.toolTip(), "Filters: Any / 5 star");
}

TEST_F(SideSessionPanelsTest, CaptureAndOutputToggleTheirTreesAndAlwaysRefresh) {
    holdBridgeCalls();
    const auto session = assignShoot();
    auto panel = shown<ui::SideSessionFolderPanel>();
    for (const auto tile : {FolderTile::capture, FolderTile::output}) {
        panel->tile(tile).click();
        EXPECT_TRUE(panel->isShowingPopover(tile));
        EXPECT_TRUE(panel->popover(tile).isPresented());
        // Bridge calls are held, so the refresh started by the click is still running here and the
        // button must show it until settle.
        EXPECT_TRUE(model().folders().state().isRefreshingSessionFolders);
        EXPECT_TRUE(panel->refreshButton().showsSpinner());
        EXPECT_FALSE(panel->refreshButton().isEnabled());
        settle();
        EXPECT_FALSE(panel->refreshButton().showsSpinner());

        // The second click closes the tree. The refresh was finished by settle just before, so a
        // running one can only come from this click.
        panel->tile(tile).click();
        EXPECT_FALSE(panel->isShowingPopover(tile));
        EXPECT_TRUE(model().folders().state().isRefreshingSessionFolders)
            << "closing still refreshes";
        settle();
    }

    // Picking a folder in the Output tree sets the output folder and closes the tree.
    panel->tile(FolderTile::output).click();
    settle();
    ASSERT_FALSE(panel->folderTreePopover(FolderTile::output).visibleEntries().empty());
    announceChanges();
    EXPECT_TRUE(panel->popover(FolderTile::output).isPresented()) << "open over change signals";
    panel->tile(FolderTile::filters).click();
    EXPECT_TRUE(panel->isShowingPopover(FolderTile::filters));
    // No filter has been applied in this test, so the draft starts out empty.
    EXPECT_EQ(panel->selectFilterPopover().draft(), SelectFilter{});
    panel->popover(FolderTile::filters).hide();
    EXPECT_FALSE(panel->isShowingPopover(FolderTile::filters)) << "a dismissal writes back";
    settle();
    auto& rows = panel->folderTreePopover(FolderTile::output).rowList();
    // The name part of row 0 is pressed, not another part of the row, since it is the name that
    // picks the folder.
    const QPointF name = rows.partRect(0, ui::FolderNodeRowList::Part::name).center();
    QMouseEvent press(QEvent::MouseButtonPress, name, rows.viewport()->mapToGlobal(name),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A scroll area takes mouse input through its viewport, so the press is sent there, in
    // viewport coordinates. No release follows: the press alone makes the pick.
    QApplication::sendEvent(rows.viewport(), &press);
    // The first row stands for the session's output folder itself. Its path is put in standard
    // form before comparing, to match the form the model stores.
    EXPECT_EQ(model().folders().state().folderConfig.outputPath,
              folders::standardized(*session.outputPath));
    EXPECT_FALSE(panel->isShowingPopover(FolderTile::output));
}

TEST_F(SideSessionPanelsTest, ActionTilesCountFilesAndTintWhileBusyOrTargeted) {
    holdBridgeCalls();
    auto panel = shown<ui::SideSessionReferencesPanel>();
    auto& callSheet = panel->tile(ActionTile::callSheet);
    auto& shotList = panel->tile(ActionTile::shotList);
    EXPECT_EQ(callSheet.content().subtitle, "Drop call sheet");
    EXPECT_EQ(shotList.content().subtitle, "Drop shot list");
    addFiles(ReferenceLibraryKind::callSheets, {"day1.pdf"});
    EXPECT_EQ(callSheet.content().subtitle, "1 file");
    addFiles(ReferenceLibraryKind::callSheets, {"day2.pdf"});
    // The subtitle goes from the prompt to a count, with the singular form for exactly one file.
    EXPECT_EQ(callSheet.content().subtitle, "2 files");

    auto& airDrop = panel->tile(ActionTile::airDrop);
    airDrop.click();
    // Held bridge calls keep the preparation from finishing, so the tile stays tinted and disabled
    // until settle.
    EXPECT_TRUE(airDrop.content().isActive);
    EXPECT_EQ(airDrop.content().subtitle, "Preparing images");
    EXPECT_FALSE(airDrop.isEnabled());
    settle();
    EXPECT_FALSE(airDrop.content().isActive);
    EXPECT_TRUE(airDrop.isEnabled());

    const auto drag = fileDrag(folder / "shots.pdf");
    writeFile(folder / "shots.pdf", "shots");
    ASSERT_TRUE(dragEnter(shotList, *drag));
    EXPECT_TRUE(shotList.content().isActive);
    announceChanges();
    EXPECT_TRUE(panel->isDropTargeted(ActionTile::shotList)) << "over change signals";
    dragLeave(shotList);
    EXPECT_FALSE(shotList.content().isActive);
    // Leaving cleared the tint but not the tile's readiness: a drop sent after it is still
    // accepted and imported once settled.
    EXPECT_TRUE(drop(shotList, *drag));
    settle();
    EXPECT_EQ(shotList.content().subtitle, "1 file");
    EXPECT_FALSE(drop(callSheet, *urlDrag({QUrl(QStringLiteral("https://example.com/a.pdf"))})));
}

TEST_F(SideSessionPanelsTest, TheCallSheetPopoverAnalyzesOnlyWhenOpenedOverUnreadFiles) {
    holdBridgeCalls();
    auto panel = shown<ui::SideSessionReferencesPanel>();
    auto& callSheet = panel->tile(ActionTile::callSheet);
    // Reads the model's state anew at each call, so it can be used before and after every click.
    const auto analyzing = [&] { return model().callSheetContacts().state().isAnalyzingCallSheet; };
    callSheet.click();
    EXPECT_TRUE(panel->popover(ActionTile::callSheet).isPresented());
    EXPECT_FALSE(analyzing()) << "no files";
    // Closes the popover again, so that the file below arrives while it is closed.
    callSheet.click();
    EXPECT_FALSE(panel->isShowingPopover(ActionTile::callSheet));

    addCallSheet("day1.pdf", "PRODUCER Jane Doe 555-111-0000");
    EXPECT_FALSE(analyzing()) << "closed";
    // The file has been added but not yet read, so this opening starts the analysis. It stays
    // visible as running because bridge calls are held.
    callSheet.click();
    EXPECT_TRUE(analyzing());
    settle();
    ASSERT_FALSE(model().callSheetContacts().state().callSheetContacts.empty());
    // The popover is still open from the click above: the first click closes it and the second
    // opens it again. With contacts already found, that opening must not start another analysis.
    callSheet.click();
    callSheet.click();
    EXPECT_FALSE(analyzing()) << "contacts were found";

    panel->tile(ActionTile::shotList).click();
    EXPECT_TRUE(panel->popover(ActionTile::shotList).isPresented());
    // A change signal must not close the popover that is open.
    announceChanges();
    EXPECT_TRUE(panel->popover(ActionTile::shotList).isPresented());
}

}  // namespace
}  // namespace lumora::testing
