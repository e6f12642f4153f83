/*
 * Drives the whole compare popover over real folders on disk: choosing roots by button, drop or
 * direct call, loading their trees, comparing, filtering and clearing. A test acts on popover(),
 * runs runLoop until the started work is done, and then reads the popover, the model's folder
 * state, or what the file chooser and desktop have recorded. Loading and comparing finish only
 * when the loop runs, so a check placed before runUntilIdle sees the work still under way. The two
 * columns are addressed by side: left is the capture, right the output.
 */
#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <fstream>

#include "support/TemporaryDirectory.h"
#include "text/Text.h"
#include "ui/folders/CompareFilterBar.h"
#include "ui/folders/CompareFolderColumn.h"
#include "ui/folders/CompareProgressStrip.h"
#include "ui/folders/CompareReportTables.h"
#include "ui/folders/FolderCompareFileOverviewView.h"
#include "ui/folders/FolderComparePopover.h"
#include "ui/folders/PaintedButton.h"
#include "workspace/WorkspaceFixture.h"

namespace lumora::testing {
namespace {

using Side = CompareColumnSide;

// Two copies of a shoot: the output lacks one capture file and holds one of its own.
class FolderComparePopoverTest : public WorkspaceFixture {
protected:
    // In Day 1, c.CR3 exists only in the capture and x.CR3 only in the output; a, b and top.CR3
    // are in both. The contents are the same throughout, so sizes never differ. Other stays empty
    // and serves as a different root to choose.
    FolderComparePopoverTest() {
        for (const auto* name : {"a.CR3", "b.CR3", "c.CR3"}) {
            writeFile(folder / "Shoot" / "Capture" / "Day 1" / name, "raw");
        }
        writeFile(folder / "Shoot" / "Capture" / "top.CR3", "raw");
        for (const auto* name : {"a.CR3", "b.CR3", "x.CR3"}) {
            writeFile(folder / "Shoot" / "Output" / "Day 1" / name, "raw");
        }
        writeFile(folder / "Shoot" / "Output" / "top.CR3", "raw");
        std::filesystem::create_directories(folder / "Other");
    }

    std::string capture() const { return (folder / "Shoot" / "Capture").string(); }
    std::string output() const { return (folder / "Shoot" / "Output").string(); }

    // Builds the popover on first use, so a test can prepare the model beforehand. Later calls
    // return the same one.
    ui::FolderComparePopover& popover() {
        if (!view) {
            view = std::make_unique<ui::FolderComparePopover>(*model);
            view->resize(1094, 800);
            view->show();
        }
        return *view;
    }

    // Both roots chosen and loaded, then compared.
    void compareShoot() {
        popover().setCompareRoot(Side::left, capture());
        popover().setCompareRoot(Side::right, output());
        // Setting a root only starts loading its tree, and the click below only starts the
        // comparison, so the loop has to run after each of them.
        runLoop.runUntilIdle();
        popover().compareButton().click();
        runLoop.runUntilIdle();
        // A failed ASSERT returns from this helper only; the calling test carries on.
        ASSERT_TRUE(model->folders().state().folderCompareReport);
    }

    // Refers to the list's own lines, so call it again after each action instead of keeping the
    // result.
    const std::vector<ui::CompareColumnLine>& lines(Side side) {
        return popover().column(side).list().lines();
    }

    // File lines are included with their filenames, so the result shows folders and files in the
    // order displayed.
    std::vector<std::string> folderNames(Side side) {
        std::vector<std::string> names;
        for (const auto& line : lines(side)) {
            names.push_back(line.kind == ui::CompareColumnLine::Kind::folder ? line.node->name
                                                                             : line.file.filename);
        }
        return names;
    }

    // Opens the model while the fixture is constructed, before a popover can need it. The view is
    // declared after it and is destroyed before the base class.
    DockViewModel* model = &open();
    std::unique_ptr<ui::FolderComparePopover> view;
};

TEST_F(FolderComparePopoverTest, PreparesOnlyWhenTheFoldersOrRootsChanged) {
    // The root is set on the model before the popover exists, so the popover starts with a root
    // whose tree still has to be loaded.
    model->folders().setCompareCaptureRootPath(capture());
    popover().prepareFoldersIfNeeded();
    EXPECT_TRUE(popover().isPreparingFolders());
    // isVisibleTo asks about visibility relative to the popover, so the answer does not depend on
    // whether the popover itself is on screen.
    EXPECT_TRUE(popover().progressStrip().isVisibleTo(&popover()));
    EXPECT_EQ(popover().progressStrip().title(), QStringLiteral("Refreshing folder list..."));
    // Moves the loop's clock forward before draining it, so work scheduled for a little later runs
    // too.
    runLoop.advance(0.1);
    runLoop.runUntilIdle();
    EXPECT_FALSE(popover().isPreparingFolders());
    EXPECT_EQ(popover().rootPath(Side::left), capture());
    ASSERT_EQ(popover().nodes(Side::left).size(), 1u);
    EXPECT_TRUE(popover().placeholder().isVisibleTo(&popover())) << "no right tree yet";
    EXPECT_FALSE(popover().progressStrip().isVisibleTo(&popover()));

    popover().prepareFoldersIfNeeded();
    EXPECT_FALSE(popover().isPreparingFolders()) << "same signature";
    // A new output root changes the signature, so the next call prepares again.
    model->folders().setCompareOutputRootPath(output());
    popover().prepareFoldersIfNeeded();
    EXPECT_TRUE(popover().isPreparingFolders());
    runLoop.advance(0.1);
    runLoop.runUntilIdle();
    EXPECT_EQ(popover().nodes(Side::right).size(), 1u);
    EXPECT_FALSE(popover().placeholder().isVisibleTo(&popover()));
}

TEST_F(FolderComparePopoverTest, ChoosingARootDropsTheReportAndReloadsOnlyThatSide) {
    compareShoot();
    // Kept to show that choosing a root raises the revision by exactly one.
    const auto revision = model->folders().state().folderCompareSyncRevision;
    // The answer is stored before the click that opens the panel, and it takes effect once the
    // loop runs.
    fileChooser.answer(folder / "Other");
    popover().column(Side::right).chooseButton().click();
    ASSERT_EQ(fileChooser.shown().size(), 1u);
    const auto& request = fileChooser.shown()[0]->request;
    EXPECT_EQ(request.message, "Choose the right folder to compare against.");
    EXPECT_EQ(request.prompt, "Use Folder");
    // The panel starts in the parent of the current root: Shoot for Shoot/Output.
    EXPECT_EQ(request.startFolder, folder / "Shoot");
    EXPECT_FALSE(request.canCreateFolders);
    runLoop.runUntilIdle();
    const auto& state = model->folders().state();
    EXPECT_EQ(state.folderCompareReport, std::nullopt);
    EXPECT_EQ(state.folderCompareSyncRevision, revision + 1);
    EXPECT_EQ(state.compareOutputRootPath, (folder / "Other").string());
    EXPECT_FALSE(state.isChoosingCompareFolder);
    EXPECT_TRUE(state.isFolderComparePopoverOpen);
    EXPECT_EQ(popover().nodes(Side::right).at(0).name, "Other");
    EXPECT_EQ(popover().nodes(Side::left).at(0).name, "Capture") << "the left tree stays";
    EXPECT_FALSE(popover().reportView().isVisibleTo(&popover()));
    EXPECT_EQ(popover().expansion().captureExpandedNodeIDs,
              (std::set<std::string>{popover().nodes(Side::left)[0].id}))
        << "only the roots stay open";

    fileChooser.answer(std::nullopt);
    popover().column(Side::left).chooseButton().click();
    runLoop.runUntilIdle();
    EXPECT_EQ(popover().rootPath(Side::left), capture()) << "a cancelled panel changes nothing";
}

TEST_F(FolderComparePopoverTest, TheFolderPanelHoldsThePopoverOpenWhileItIsUp) {
    // No answer has been stored, so the panel stays up and both flags can be checked meanwhile.
    popover().column(Side::left).chooseButton().click();
    EXPECT_TRUE(model->folders().state().isChoosingCompareFolder);
    EXPECT_TRUE(model->folders().state().isFolderComparePopoverOpen);
    // Answers the panel that is already showing, unlike answer(), which is given ahead of the
    // click.
    ASSERT_TRUE(fileChooser.answerOpen(folder / "Other"));
    runLoop.runUntilIdle();
    EXPECT_FALSE(model->folders().state().isChoosingCompareFolder);
    EXPECT_EQ(popover().rootPath(Side::left), (folder / "Other").string());
}

TEST_F(FolderComparePopoverTest, ADropSetsARootOnlyForALocalFolder) {
    auto& column = popover().column(Side::left);
    // Sends a drag enter and then a drop with the same data, and returns whether the drop was
    // accepted. The column marks itself as a target on entering for each of the three payloads;
    // whether the data names a usable folder shows only at the drop.
    const auto drop = [&](QMimeData* data) {
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&column, &enter);
        EXPECT_TRUE(column.isDropTargeted());
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&column, &event);
        runLoop.runUntilIdle();
        EXPECT_FALSE(column.isDropTargeted());
        return event.isAccepted();
    };
    QMimeData file;
    // A local path that exists, but it leads to a file and not to a folder.
    file.setUrls({QUrl::fromLocalFile(QString::fromStdString(capture() + "/top.CR3"))});
    EXPECT_FALSE(drop(&file));
    QMimeData link;
    // The path part of this link names a real folder, so it is the web scheme alone that has to
    // rule it out.
    link.setUrls({QUrl(QStringLiteral("https://example.com") + QString::fromStdString(capture()))});
    EXPECT_FALSE(drop(&link));
    // Neither refused drop may leave a root behind.
    EXPECT_EQ(popover().rootPath(Side::left), std::nullopt);
    QMimeData path;
    // Plain text is accepted when it names a folder. The root must equal capture(), so the
    // trailing slash is removed.
    path.setText(QString::fromStdString(capture() + "/"));
    EXPECT_TRUE(drop(&path));
    EXPECT_EQ(popover().rootPath(Side::left), capture());
    EXPECT_EQ(model->folders().state().compareCaptureRootPath, capture());
    EXPECT_EQ(popover().nodes(Side::left).at(0).name, "Capture");
}

TEST_F(FolderComparePopoverTest, WhileComparingTheReportHidesAndClearDoesNothing) {
    popover().setCompareRoot(Side::left, capture());
    // A root of spaces does not count as chosen, so comparing stays off until compareShoot() sets
    // a real one.
    popover().setCompareRoot(Side::right, "   ");
    runLoop.runUntilIdle();
    EXPECT_FALSE(popover().canCompare());
    EXPECT_FALSE(popover().compareButton().isEnabled()) << "a blank root";
    compareShoot();
    EXPECT_TRUE(popover().reportView().isVisibleTo(&popover()));

    // Keeps the comparison from finishing, so the state in between can be checked until
    // releaseBridgeCalls() lets it end.
    holdBridgeCalls();
    popover().compareButton().click();
    ASSERT_TRUE(model->folders().state().isComparingFolders);
    EXPECT_FALSE(popover().compareButton().isEnabled());
    EXPECT_EQ(popover().progressStrip().title(), QStringLiteral("Comparing folders..."));
    EXPECT_FALSE(popover().reportView().isVisibleTo(&popover()));
    EXPECT_TRUE(popover().filterGroup().isVisibleTo(&popover())) << "the live report still counts";
    popover().clearButton().click();
    EXPECT_EQ(popover().rootPath(Side::right), output()) << "Clear is inert while comparing";
    releaseBridgeCalls();
    EXPECT_TRUE(popover().reportView().isVisibleTo(&popover()));

    // The same click takes effect once the comparison is over: the right root, its tree and the
    // report view all go.
    popover().clearButton().click();
    EXPECT_EQ(popover().rootPath(Side::right), std::nullopt);
    EXPECT_TRUE(popover().nodes(Side::right).empty());
    EXPECT_FALSE(popover().reportView().isVisibleTo(&popover()));
}

TEST_F(FolderComparePopoverTest, FiltersExpansionAndFileRowsFollowTheReport) {
    text::LocaleScope locale("en_US");
    compareShoot();
    const auto& report = popover().reportView().report();
    EXPECT_EQ(compareVerdictLook(report.visualState()).title, "Issues Detected");
    // A folder's own files come before its subfolders, so top.CR3 stands ahead of Day 1.
    EXPECT_EQ(folderNames(Side::left), (std::vector<std::string>{"Capture", "top.CR3", "Day 1"}))
        << "the root is open with its file lines";
    EXPECT_EQ(lines(Side::left)[0].state, FolderCompareVisualState::mismatched)
        << "the worst state below is carried up";

    auto& list = popover().column(Side::left).list();
    // The rectangles below are in viewport coordinates, so the list is first brought to a known
    // scroll position.
    popover().column(Side::left).list().scrollToRow(0);
    // Row 2 is Day 1, after Capture and top.CR3.
    const QRectF dayChevron = list.partRect(2, ui::CompareFolderList::Part::leading);
    QMouseEvent press(QEvent::MouseButtonPress, dayChevron.center(),
                      list.viewport()->mapToGlobal(dayChevron.center()), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // A scroll area gets its mouse input through the viewport, so the event goes there. The press
    // alone opens the folder; no release is sent.
    QApplication::sendEvent(list.viewport(), &press);
    EXPECT_EQ(folderNames(Side::left),
              (std::vector<std::string>{"Capture", "top.CR3", "Day 1", "a.CR3", "b.CR3", "c.CR3"}));
    EXPECT_EQ(lines(Side::left)[5].file.status, CompareFileStatus::missing);
    // Opening Day 1 on the left leaves the right column at its three lines.
    EXPECT_EQ(lines(Side::right).size(), 3u);

    // Day 1's images carry no metadata: its badges are "No color" and "No rating".
    const std::string day = lines(Side::left)[2].node->id;
    // Badge 0 is "No color", since colour tags come before ratings.
    const QRectF noColor = list.partRect(2, ui::CompareFolderList::Part::badge, 0);
    ASSERT_FALSE(noColor.isEmpty());
    QMouseEvent badgePress(QEvent::MouseButtonPress, noColor.center(),
                           list.viewport()->mapToGlobal(noColor.center()), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list.viewport(), &badgePress);
    EXPECT_EQ(popover().expansion().activeMetadataFilter(day), CompareMetadataFilter::colorTag(0));
    EXPECT_EQ(lines(Side::left).size(), 6u) << "every file is untagged";
    EXPECT_TRUE(lines(Side::left)[2].activeFilter);
    // The same event can be sent again because the filter hid no file and the badge is still in
    // the same place.
    QApplication::sendEvent(list.viewport(), &badgePress);
    EXPECT_FALSE(popover().expansion().activeMetadataFilter(day)) << "chosen again, cleared";
    EXPECT_FALSE(lines(Side::left)[0].summary.hasAnyCounts()) << "a side's root has no badges";

    // The chip counts folders, not files: Day 1 is the only folder that differs, although c.CR3
    // and x.CR3 both lack a counterpart.
    EXPECT_EQ(popover().filterBar().chip(FolderCompareIssueFilter::mismatch).accessibleName(),
              QStringLiteral("Mismatch 1"));
    popover().filterBar().chip(FolderCompareIssueFilter::mismatch).click();
    EXPECT_EQ(folderNames(Side::left),
              (std::vector<std::string>{"Day 1", "a.CR3", "b.CR3", "c.CR3"}))
        << "a matching folder keeps its place without its parent";
    // One folder matches out of the two on this side, Capture and Day 1.
    EXPECT_EQ(popover().column(Side::left).captionTexts()[0], QStringLiteral("Folders 1 / 2"));
    // Switches the filter off again, so that row 2 is Day 1 once more for the menu below.
    popover().filterBar().chip(FolderCompareIssueFilter::mismatch).click();

    auto menu = list.contextMenu(2);
    ASSERT_EQ(menu->actions().size(), 4);
    EXPECT_EQ(menu->actions()[3]->text(), QStringLiteral("Show in right folder"));
    menu->actions()[3]->trigger();
    ASSERT_EQ(desktop.revealedItems().size(), 1u);
    // The menu was opened on the left side's Day 1, so the folder revealed is the one with the
    // same relative path under the right root.
    EXPECT_EQ(desktop.revealedItems()[0].at(0), folder / "Shoot" / "Output" / "Day 1");
}

TEST_F(FolderComparePopoverTest, ChangeSignalsThatChangeNothingDeriveNothing) {
    compareShoot();
    const int derived = popover().derivationCount();
    // The flag is already false, so these calls leave the state as it was and the count of
    // derivations must stand still.
    for (int tick = 0; tick < 10; ++tick) {
        model->folders().setChoosingCompareFolder(false);
    }
    EXPECT_EQ(popover().derivationCount(), derived);
}

TEST_F(FolderComparePopoverTest, ARootChangeDerivesTheColumnsOnceAndOnceMoreForItsTree) {
    // This call also builds the popover, so derivations made during its construction are already
    // part of the starting count.
    const int before = popover().derivationCount();
    popover().setCompareRoot(Side::left, capture());
    EXPECT_EQ(popover().derivationCount(), before + 1)
        << "the root, its tree to load and a fresh expansion together";
    runLoop.runUntilIdle();
    ASSERT_EQ(popover().nodes(Side::left).size(), 1u);
    EXPECT_EQ(popover().derivationCount(), before + 2) << "then the loaded tree";
    // There is no report yet and so there are no file lines: top.CR3 is absent although its folder
    // is open.
    EXPECT_EQ(folderNames(Side::left), (std::vector<std::string>{"Capture", "Day 1"}));
}

TEST_F(FolderComparePopoverTest, AReportOfTensOfThousandsOfFilesScrollsWithoutAWidgetPerLine) {
    for (const auto* side : {"Capture", "Output"}) {
        std::filesystem::create_directories(folder / "Big" / side);
        for (int index = 0; index < 20000; ++index) {
            // The temporary stream creates an empty file and closes it at the end of the
            // statement.
            std::ofstream(folder / "Big" / side / ("IMG_" + std::to_string(index) + ".CR3"));
        }
    }
    popover().setCompareRoot(Side::left, (folder / "Big" / "Capture").string());
    popover().setCompareRoot(Side::right, (folder / "Big" / "Output").string());
    runLoop.runUntilIdle();
    popover().compareButton().click();
    runLoop.runUntilIdle();
    auto& list = popover().column(Side::left).list();
    // The root's line plus one for each of the 20000 files.
    ASSERT_EQ(list.rowCount(), 20001);
    // The lines are not widgets of their own: one widget per line would put thousands of children
    // in the viewport.
    EXPECT_LT(list.viewport()->findChildren<QWidget*>().size(), 5);
    // Scrolls close to the end, so that grab() has to paint lines far from the top.
    list.scrollToRow(19990);
    EXPECT_FALSE(list.grab().isNull());
    EXPECT_EQ(list.lines()[1].file.filename, "IMG_0.CR3");
    EXPECT_EQ(list.lines()[2].file.filename, "IMG_1.CR3");
}

}  // namespace
}  // namespace lumora::testing
