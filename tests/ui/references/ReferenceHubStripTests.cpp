/*
 * Drives the strip of reference, AirDrop, call sheet and shot list tiles as a real widget over a
 * DockViewModel. A test changes the model or sends clicks and drag events to a tile, then reads
 * back the tile's content, the strip's popover and drop flags, or the model's state. Work the
 * model has queued waits until a test lets it go, through releaseBridgeCalls or
 * runLoop.runUntilIdle, so the busy states in between can be checked.
 */
#include <gtest/gtest.h>

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "ReferenceHubFixture.h"
#include "ui/ReferenceHubLook.h"
#include "ui/kit/Popover.h"
#include "ui/references/ReferenceHubCallSheetPopover.h"
#include "ui/references/ReferenceHubStrip.h"
#include "ui/references/ReferenceHubTile.h"

namespace lumora::testing {
namespace {

using Tile = ui::ReferenceHubStrip::Tile;

class ReferenceHubStripTest : public ReferenceHubFixture {
protected:
    // Builds the strip on the first call, which also opens the model if nothing has yet, and
    // returns the same widget after that. SubtitlesCountEachList builds it over empty lists and
    // relies on it following later changes, while a test that calls addFiles first gets a strip
    // built over a filled model.
    ui::ReferenceHubStrip& strip() {
        if (!view) {
            view = std::make_unique<ui::ReferenceHubStrip>(model());
            view->resize(420, 48);
            view->show();
        }
        return *view;
    }

    QString subtitle(Tile tile) { return strip().tile(tile).content().subtitle; }

    // As a member of the derived class it is destroyed before the base fixture's members, so the
    // strip is gone before the thumbnail cache and executor are.
    std::unique_ptr<ui::ReferenceHubStrip> view;
};

TEST_F(ReferenceHubStripTest, SubtitlesCountEachList) {
    EXPECT_EQ(subtitle(Tile::references), "Drop images");
    EXPECT_EQ(subtitle(Tile::callSheet), "Drop call sheet");
    EXPECT_EQ(subtitle(Tile::shotList), "Drop shot list");
    EXPECT_EQ(subtitle(Tile::airDrop), "Selected images");

    // addFiles reloads the library lists itself, so the subtitles can be read straight away
    // without running a loop.
    addFiles(ReferenceLibraryKind::referenceFiles, {"a.jpg"});
    addFiles(ReferenceLibraryKind::callSheets, {"day1.pdf"});
    addFiles(ReferenceLibraryKind::shotLists, {"1.pdf", "2.pdf", "3.pdf"});
    EXPECT_EQ(subtitle(Tile::references), "1 reference");
    EXPECT_EQ(subtitle(Tile::callSheet), "1 file");
    EXPECT_EQ(subtitle(Tile::shotList), "3 files");
    // A second import adds to the list instead of replacing it: 1 + 1 gives the plural "2
    // references".
    addFiles(ReferenceLibraryKind::referenceFiles, {"b.jpg"});
    EXPECT_EQ(subtitle(Tile::references), "2 references");
    EXPECT_EQ(strip().height(), 48);
}

TEST_F(ReferenceHubStripTest, ReferencesStaysOrangeWhateverTheTheme) {
    for (const ThemeColor theme : {ThemeColor::blue, ThemeColor::green, ThemeColor::clearShaded}) {
        // On the first pass the theme is set before the strip exists, so blue is read at
        // construction; green and clearShaded then change under a live strip.
        model().preferences().setThemeColor(theme);
        EXPECT_EQ(strip().tile(Tile::references).content().accent, referencesTileAccent);
        for (const Tile tile : {Tile::airDrop, Tile::callSheet, Tile::shotList}) {
            EXPECT_EQ(strip().tile(tile).content().accent, accentColor(theme));
        }
    }
}

TEST_F(ReferenceHubStripTest, AirDropTileIsProminentAndDeafWhilePreparing) {
    holdBridgeCalls();
    auto& airDrop = strip().tile(Tile::airDrop);
    airDrop.click();
    EXPECT_TRUE(model().references().state().isAirDroppingCaptureOneSelection);
    EXPECT_EQ(airDrop.content().subtitle, "Preparing images");
    EXPECT_TRUE(airDrop.content().isProminent);
    EXPECT_FALSE(airDrop.isEnabled());
    // Compared with the count just taken, not a fixed number, so the test does not depend on how
    // many calls the first click queues.
    const auto pending = queuedExecutor.pendingCount();
    airDrop.click();
    EXPECT_EQ(queuedExecutor.pendingCount(), pending) << "a click while busy starts nothing";

    releaseBridgeCalls();
    EXPECT_FALSE(model().references().state().isAirDroppingCaptureOneSelection);
    EXPECT_EQ(airDrop.content().subtitle, "Selected images");
    EXPECT_FALSE(airDrop.content().isProminent);
    EXPECT_TRUE(airDrop.isEnabled());
}

TEST_F(ReferenceHubStripTest, CallSheetClickAnalyzesOnlyWhenOpeningWithoutContacts) {
    holdBridgeCalls();
    auto& callSheet = strip().tile(Tile::callSheet);
    callSheet.click();
    EXPECT_TRUE(strip().isShowing(Tile::callSheet));
    EXPECT_FALSE(model().callSheetContacts().state().isAnalyzingCallSheet) << "no files";
    callSheet.click();
    EXPECT_FALSE(strip().isShowing(Tile::callSheet));

    // One name with one phone number on the page, which the analysis turns into the single contact
    // expected below.
    addCallSheet("day1.pdf", "Kim Day 555-123-4567");
    callSheet.click();
    EXPECT_TRUE(strip().isShowing(Tile::callSheet));
    EXPECT_TRUE(model().callSheetContacts().state().isAnalyzingCallSheet);
    EXPECT_EQ(queuedExecutor.pendingCount(), 1u);
    // Closing the popover does not cancel the analysis: the queued call still delivers its contact
    // once released.
    callSheet.click();
    EXPECT_FALSE(strip().isShowing(Tile::callSheet));
    releaseBridgeCalls();
    ASSERT_EQ(model().callSheetContacts().state().callSheetContacts.size(), 1u);

    callSheet.click();
    EXPECT_TRUE(strip().isShowing(Tile::callSheet));
    EXPECT_FALSE(model().callSheetContacts().state().isAnalyzingCallSheet)
        << "contacts exist: no second analysis";
    EXPECT_EQ(queuedExecutor.pendingCount(), 0u);
}

TEST_F(ReferenceHubStripTest, DropsReachOnlyTheirOwnTileAndNeedFileUrls) {
    writeFile(folder / "sheet.pdf", "%PDF-1.4 stand-in");
    auto& callSheet = strip().tile(Tile::callSheet);
    const QPoint inside(10, 10);

    // This data does carry a URL, just not one of a local file, so having URLs is not enough for
    // the tile to light up.
    QMimeData links;
    links.setUrls({QUrl(QStringLiteral("https://example.com/sheet.pdf"))});
    QDragEnterEvent webDrag(inside, Qt::CopyAction, &links, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&callSheet, &webDrag);
    EXPECT_FALSE(webDrag.isAccepted());
    EXPECT_FALSE(strip().isDropTargeted(Tile::callSheet)) << "no file URL, no target";

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString((folder / "sheet.pdf").string()))});
    QDragEnterEvent fileDrag(inside, Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&callSheet, &fileDrag);
    EXPECT_TRUE(strip().isDropTargeted(Tile::callSheet));
    EXPECT_TRUE(callSheet.content().isDropTargeted);
    EXPECT_FALSE(strip().tile(Tile::shotList).content().isDropTargeted);

    QDropEvent drop(QPointF(inside), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&callSheet, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(strip().isDropTargeted(Tile::callSheet));
    // The import finishes on the run loop, so the lists are compared only after it has drained.
    runLoop.runUntilIdle();
    EXPECT_EQ(model().references().state().callSheetFiles.size(), 1u);
    EXPECT_TRUE(model().references().state().referenceFiles.empty());
    EXPECT_TRUE(model().references().state().shotListFiles.empty());

    QDropEvent refused(QPointF(inside), Qt::CopyAction, &links, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&strip().tile(Tile::shotList), &refused);
    EXPECT_FALSE(refused.isAccepted()) << "the handler's answer";
}

TEST_F(ReferenceHubStripTest, DrawingTheTilesLogsNoQtWarning) {
    addFiles(ReferenceLibraryKind::referenceFiles, {"a.jpg"});
    // Installed after the import but before the first strip() call, so it catches warnings from
    // building and showing the strip as well as from painting it.
    QtWarningLog log;
    // Wide enough for every title, then so narrow that the titles shrink to fit.
    for (const int width : {420, 160}) {
        // grab() paints the strip into a pixmap before it returns, so a warning from either width
        // is logged by the time of the check.
        strip().resize(width, 48);
        (void)strip().grab();
    }
    EXPECT_TRUE(log.isEmpty()) << log.text();
}

TEST_F(ReferenceHubStripTest, PopoversAreIndependentAndStartAfresh) {
    addFiles(ReferenceLibraryKind::referenceFiles, {"a.jpg"});
    strip().tile(Tile::references).click();
    strip().tile(Tile::shotList).click();
    EXPECT_TRUE(strip().isShowing(Tile::references));
    EXPECT_TRUE(strip().isShowing(Tile::shotList));
    // Hidden from the popover's own side, not by a tile click, so the strip has to learn of the
    // closing from the popover.
    strip().popover(Tile::references).hide();
    EXPECT_FALSE(strip().isShowing(Tile::references)) << "closing writes the flag back";
}

}  // namespace
}  // namespace lumora::testing
