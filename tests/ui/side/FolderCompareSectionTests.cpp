/*
 * Drives the folder compare section through real clicks, drops and show events, in both its banner
 * and side layouts, and reads the outcome from the state of the shared folders model. Sections
 * keep no roots of their own: a change goes to the model, and the sections on that model follow
 * it. Many checks depend on when they run, since drops and comparisons take effect only after the
 * run loop has turned. Tests therefore look once right after the action and again after settle()
 * or runUntilIdle().
 */
#include "folders/FolderPaths.h"
#include "platform/qt/QtText.h"
#include "ui/folders/PaintedButton.h"
#include "ui/folders/StableComparePopoverPresenter.h"
#include "ui/kit/SmallSpinner.h"
#include "ui/side/FolderCompareSection.h"
#include "ui/side/SideViewFixture.h"

namespace lumora::testing {
namespace {

using Layout = ui::FolderCompareSectionLayout;
using Slot = CompareSectionSlot;

// Capture One lists folders with a trailing "/"; the compare keeps them standardized.
std::string standard(const std::optional<std::string>& path) {
    return folders::standardized(path.value_or(""));
}

// Tests that loop over both layouts reuse one view model, so each round has to set or restore the
// state it starts from.
const std::vector<Layout> bothLayouts = {Layout::banner(), Layout::side(120)};

const char* layoutName(const Layout& layout) {
    return layout.kind == Layout::Kind::banner ? "banner" : "side";
}

class FolderCompareSectionTest : public SideViewFixture {
protected:
    // Showing is part of the setup, because a section fills missing roots when it appears. A test
    // that wants the state before that has to construct the section itself. The banner gets a
    // fixed size here, the side layout its own size hint.
    std::unique_ptr<ui::FolderCompareSection> section(Layout layout) {
        auto made = std::make_unique<ui::FolderCompareSection>(model(), layout);
        made->resize(layout.kind == Layout::Kind::banner ? QSize(420, 48) : made->sizeHint());
        made->show();
        return made;
    }

    const SessionFoldersState& folders() { return model().folders().state(); }

    // A session whose capture and output folders hold a raw file and a different export.
    CaptureOneSessionDescriptor assignShoot() {
        const auto session = openSession("Shoot");
        writeFile(*session.capturePath + "/a.CR3", "raw");
        writeFile(*session.outputPath + "/b.JPG", "jpg");
        model().sessions().assignSession(session);
        settle();
        return session;
    }

    // A report of the shoot's folders, which differ.
    void compareShoot(const CaptureOneSessionDescriptor& session) {
        // The roots and the report are both in place after this, which the drop and panel tests
        // rely on. The helper has to return void because ASSERT_TRUE leaves the function with a
        // plain return.
        model().folders().compareFolders(session.capturePath, session.outputPath, false);
        settle();
        ASSERT_TRUE(folders().folderCompareReport);
    }
};

// Starts with blank strings, not absent roots, so that the tooltips, the disabled Compare button
// and the filling are all seen to treat blank as missing. The second half assigns a session and
// expects only the first slot to be filled from it.
TEST_F(FolderCompareSectionTest, BlankRootsCountAsMissingAndAreFilledOnAppearance) {
    for (const auto& layout : bothLayouts) {
        SCOPED_TRACE(layoutName(layout));
        // Set anew for each layout, since showing the previous section has already replaced these
        // blanks with empty roots.
        model().folders().setCompareCaptureRootPath(" \n");
        model().folders().setCompareOutputRootPath("  ");
        // Built without section() so that the texts can be read before show() triggers the
        // filling.
        auto shown = std::make_unique<ui::FolderCompareSection>(model(), layout);
        EXPECT_EQ(shown->target(Slot::first).toolTip(),
                  "Folder 1: drag a folder here from the file manager or choose one");
        EXPECT_EQ(shown->target(Slot::second).accessibleDescription(), "No folder selected");
        EXPECT_FALSE(shown->compareButton().isEnabled());

        // Without a session or report, showing fills the first slot with nothing to show and
        // empties the second.
        shown->show();
        EXPECT_EQ(folders().compareCaptureRootPath, std::nullopt);
        EXPECT_EQ(folders().compareOutputRootPath, std::nullopt);
    }

    const auto session = assignShoot();
    auto shown = section(Layout::banner());
    EXPECT_EQ(folders().compareCaptureRootPath, standard(session.documentFolderPath))
        << "the first from the session's folder";
    EXPECT_EQ(folders().compareOutputRootPath, std::nullopt);

    // Set roots are never replaced when a section comes on screen again.
    model().folders().setCompareOutputRootPath(" " + *session.outputPath + " ");
    // Hiding and showing again repeats the appearance, which is the moment a root could be
    // overwritten.
    shown->hide();
    shown->show();
    EXPECT_EQ(folders().compareCaptureRootPath, standard(session.documentFolderPath));
    // The model keeps the spaces exactly as they were set; only what the slot displays is trimmed.
    EXPECT_EQ(folders().compareOutputRootPath, " " + *session.outputPath + " ");
    EXPECT_EQ(shown->target(Slot::second).toolTip(), qt("Folder 2: " + *session.outputPath))
        << "the trimmed path";
    EXPECT_TRUE(shown->compareButton().isEnabled());
}

// The rule that one panel is open at a time lives in the shared model's isChoosingCompareFolder,
// not in a section, so both sections watch the same flag. It has to be cleared on all three ways
// out: an answer, a cancel and the destruction of the section that opened the panel.
TEST_F(FolderCompareSectionTest, OneFolderPanelAtATimeAcrossTheSectionsOfAViewModel) {
    const auto session = assignShoot();
    compareShoot(session);
    auto banner = section(Layout::banner());
    auto side = section(Layout::side(120));
    // Taken before the panel opens, so the later check for revision + 1 proves that choosing a
    // folder counts as exactly one change.
    const auto revision = folders().folderCompareSyncRevision;

    side->target(Slot::second).click();
    ASSERT_EQ(fileChooser.openCount(), 1u);
    const auto& request = fileChooser.shown().back()->request;
    EXPECT_EQ(request.kind, platform::FileChooserRequest::Kind::folder);
    EXPECT_EQ(request.message, "Choose Folder 2 for comparison.");
    EXPECT_EQ(request.prompt, "Use Folder");
    EXPECT_FALSE(request.canCreateFolders);
    EXPECT_EQ(request.startFolder, *session.outputPath) << "the slot's own folder";
    EXPECT_TRUE(folders().isChoosingCompareFolder);
    // Tries both the other section and the other slot of the same section while the first panel is
    // still open.
    banner->target(Slot::first).click();
    side->target(Slot::first).click();
    EXPECT_EQ(fileChooser.openCount(), 1u) << "no second panel from any section";

    // The same folder again still drops the report and moves the revision.
    ASSERT_TRUE(fileChooser.answerOpen(std::filesystem::path(*session.outputPath + "/")));
    EXPECT_FALSE(folders().isChoosingCompareFolder);
    EXPECT_EQ(folders().compareOutputRootPath, standard(session.outputPath));
    EXPECT_EQ(folders().folderCompareReport, std::nullopt);
    EXPECT_EQ(folders().folderCompareSyncRevision, revision + 1);
    EXPECT_FALSE(banner->openButton().isEnabled()) << "no report to open";

    // A cancelled panel changes nothing more; a section that goes takes its panel with it.
    banner->target(Slot::first).click();
    ASSERT_TRUE(fileChooser.answerOpen(std::nullopt));
    EXPECT_EQ(folders().compareCaptureRootPath, session.capturePath);
    banner->target(Slot::first).click();
    // Destroys the section while its panel is open. The count must drop to 0 and the flag must
    // clear, or the remaining sections could not open a panel again.
    banner.reset();
    EXPECT_EQ(fileChooser.openCount(), 0u);
    EXPECT_FALSE(folders().isChoosingCompareFolder);
}

// A drop is answered in two stages: the target accepts or refuses at once by the kind of data, and
// the path is examined on a later turn of the run loop. That is why a drop can return true and
// still change nothing. Each refused case must leave the root, the report and the revision alone.
TEST_F(FolderCompareSectionTest, OnlyADroppedLocalFolderBecomesARoot) {
    const auto session = assignShoot();
    compareShoot(session);
    // Lies apart from the shoot's folders, so a successful drop is sure to change the root.
    const auto selects = folder / "Elsewhere" / "Selects";
    std::filesystem::create_directories(selects);
    for (const auto& layout : bothLayouts) {
        SCOPED_TRACE(layoutName(layout));
        auto shown = section(layout);
        auto& target = shown->target(Slot::second);
        const auto revision = folders().folderCompareSyncRevision;
        const auto unchanged = [&](const char* what) {
            // The loop has to run before the checks; otherwise they would pass merely because the
            // drop had not been handled yet.
            runLoop.runUntilIdle();
            EXPECT_EQ(folders().compareOutputRootPath, session.outputPath) << what;
            EXPECT_TRUE(folders().folderCompareReport) << what;
            EXPECT_EQ(folders().folderCompareSyncRevision, revision) << what;
        };

        // Accepted at once, yet only a local folder changes anything.
        EXPECT_TRUE(drop(target, *fileDrag(*session.capturePath + "/a.CR3")));
        unchanged("a regular file");
        EXPECT_TRUE(drop(target, *fileDrag(selects.string() + "-gone")));
        unchanged("a missing folder");
        // The path part names a folder that does exist, so only the link's scheme can be the
        // reason to ignore it.
        EXPECT_TRUE(drop(target, *urlDrag({QUrl(qt("https://example.com" + selects.string()))})));
        unchanged("a web link whose path names a local folder");
        QMimeData nothing;
        EXPECT_FALSE(drop(target, nothing)) << "no accepted type is refused";

        QMimeData text;
        text.setText(qt("  " + selects.string() + "\n"));
        EXPECT_TRUE(drop(target, text));
        EXPECT_EQ(folders().compareOutputRootPath, session.outputPath) << "set on a later turn";
        runLoop.runUntilIdle();
        EXPECT_EQ(folders().compareOutputRootPath, selects.string());
        EXPECT_EQ(folders().folderCompareReport, std::nullopt);
        EXPECT_EQ(folders().folderCompareSyncRevision, revision + 1);

        // Back to the shoot for the other layout.
        model().folders().chooseCompareRoot(CompareSide::output, *session.outputPath);
        compareShoot(session);
    }
}

// Follows one comparison from start to end. Choosing two roots enables Compare but not Open, which
// needs a report. Between the click and settle() the comparison is running, so both buttons are
// off, the spinner shows and the popover is closed; afterwards the report opens the popover by
// itself.
TEST_F(FolderCompareSectionTest, CompareClosesThePopoverAndReportsOnTheShootsFolders) {
    holdBridgeCalls();
    const auto session = assignShoot();
    auto shown = section(Layout::side(120));
    model().folders().chooseCompareRoot(CompareSide::capture, *session.capturePath);
    model().folders().chooseCompareRoot(CompareSide::output, *session.outputPath);
    EXPECT_FALSE(shown->openButton().isEnabled());
    EXPECT_TRUE(shown->compareButton().isEnabled());
    EXPECT_FALSE(shown->isCompareTileTinted());
    // Opened through the model before any report exists, so that the click on Compare has
    // something to close.
    model().folders().setFolderComparePopoverOpen(true);
    ASSERT_TRUE(shown->presenter().isShowingPopover());

    shown->compareButton().click();
    EXPECT_FALSE(folders().isFolderComparePopoverOpen) << "closed at once";
    EXPECT_FALSE(shown->presenter().isShowingPopover());
    ASSERT_TRUE(folders().isComparingFolders);
    EXPECT_FALSE(shown->compareButton().isEnabled());
    EXPECT_FALSE(shown->openButton().isEnabled());
    EXPECT_FALSE(shown->compareSpinner().isHidden());

    settle();
    ASSERT_TRUE(folders().folderCompareReport);
    EXPECT_EQ(folders().folderCompareReport->captureRootPath, standard(session.capturePath));
    EXPECT_TRUE(folders().isFolderComparePopoverOpen) << "the new report opens the popover";
    EXPECT_TRUE(shown->presenter().isShowingPopover());
    EXPECT_TRUE(shown->isCompareTileTinted()) << "the shoot's folders differ";
    EXPECT_TRUE(shown->compareSpinner().isHidden());

    // Closed first, since the finished comparison had opened the popover and the click on Open
    // would otherwise prove nothing.
    model().folders().setFolderComparePopoverOpen(false);
    shown->openButton().click();
    EXPECT_TRUE(folders().isFolderComparePopoverOpen) << "Open brings the report back";
}

// A change signal must update the section in place. Were the slots rebuilt, the address kept in
// `first` would no longer match, and the highlight of a drag in progress and the open popover
// could be lost with the old widgets.
TEST_F(FolderCompareSectionTest, OpenPopoverAndDropHighlightSurviveChangeSignals) {
    const auto session = assignShoot();
    compareShoot(session);
    auto shown = section(Layout::banner());
    auto* first = &shown->target(Slot::first);
    model().folders().setFolderComparePopoverOpen(true);
    const auto drag = fileDrag(*session.outputPath);
    ASSERT_TRUE(dragEnter(*first, *drag));
    ASSERT_TRUE(first->isDropTargeted());
    // Sent between drag enter and drag leave, while the highlight and the popover are both on.
    announceChanges();
    EXPECT_EQ(&shown->target(Slot::first), first) << "nothing is made anew";
    EXPECT_TRUE(first->isDropTargeted());
    EXPECT_TRUE(shown->presenter().isShowingPopover());
    dragLeave(*first);
    EXPECT_FALSE(first->isDropTargeted());
}

}  // namespace
}  // namespace lumora::testing
