/*
 * Draws the session region's widgets into named pictures: the folder compare section, the folder
 * and action tiles, the whole region and the reference column. Each test opens a model, places
 * real widgets by hand on the shared frame, shows the frame and saves it, often several times as
 * the state changes. Changes reach the widgets either through the model, as with a finished
 * compare or added references, or as Qt events and clicks sent straight to them. The order of the
 * calls matters, because a page shows the state left by everything before it in the same test.
 */
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>

#include "ui/gallery/ReferencesGallery.h"
#include "ui/side/FolderCompareSection.h"
#include "ui/side/SideAccordionSectionHeader.h"
#include "ui/side/SideFolderTile.h"
#include "ui/side/SideReferenceLibraryColumn.h"
#include "ui/side/SideSessionActionTile.h"
#include "ui/side/SideSessionRefreshButton.h"
#include "ui/side/SideSessionRegionView.h"

namespace lumora::testing {
namespace {

// The pieces of the sidebar's session region, each on the strip's dark background.
class SideSessionGallery : public ReferencesGallery {
protected:
    // A style sheet without a selector also applies to child widgets, so the tiles placed on the
    // frame get this ground too unless they set their own.
    SideSessionGallery() { frame.setStyleSheet(QStringLiteral("background: #1c1c1e;")); }

    // A shoot whose capture and output folders differ, compared once.
    CaptureOneSessionDescriptor comparedShoot(DockViewModel& model) {
        // The returned session carries the two folder paths that the files below are written to,
        // so it has to be opened first.
        const auto session = openSession("Morning Shoot");
        for (const auto* name : {"A_001.CR3", "A_002.CR3", "A_003.CR3"}) {
            writeFile(*session.capturePath + "/" + name, "raw");
        }
        // Only A_001 gets a JPG. A_002 and A_003 have no counterpart in the output folder, which
        // gives the compare something to report.
        writeFile(*session.outputPath + "/A_001.jpg", "jpg");
        model.sessions().assignSession(session);
        // Work queued by the assignment runs before the compare starts, and the second wait below
        // lets the compare finish, so that callers can draw its report at once.
        runLoop.runUntilIdle();
        model.folders().compareFolders(session.capturePath, session.outputPath, false);
        runLoop.runUntilIdle();
        return session;
    }

    // As a member of the fixture the frame outlives the widgets that a test body creates on the
    // stack. They are destroyed first and detach themselves from it, so the frame never deletes a
    // stack object.
    QWidget frame;
};

TEST_F(SideSessionGallery, FolderCompareSection) {
    auto& model = open();
    frame.resize(460, 300);
    ui::FolderCompareSection banner(model, ui::FolderCompareSectionLayout::banner(), &frame);
    banner.setGeometry(8, 8, 444, 48);
    ui::FolderCompareSection side(model, ui::FolderCompareSectionLayout::side(62), &frame);
    // The banner ends at y = 8 + 48 = 56, so the side layout starts 8 points below it and takes
    // the size it asks for itself.
    side.setGeometry(QRect(QPoint(8, 64), side.sizeHint()));
    frame.show();
    save(frame, "side-compare-empty");

    // Both sections already exist here, so the second page also shows that they pick up a compare
    // made after they were built.
    comparedShoot(model);
    save(frame, "side-compare-report-with-issues");

    // The events keep only a pointer to this data, so it has to outlive both of them.
    QMimeData folderDrag;
    folderDrag.setUrls({QUrl::fromLocalFile(QString::fromStdString(folder.path().string()))});
    QDragEnterEvent drag(QPoint(10, 10), Qt::CopyAction, &folderDrag, Qt::LeftButton,
                         Qt::NoModifier);
    // The event goes directly to the target, with no real drag under way. No leave or drop
    // follows, so the side's second slot and the banner's first slot are both still under a drag
    // when the page is saved.
    QApplication::sendEvent(&side.target(CompareSectionSlot::second), &drag);
    QDragEnterEvent bannerDrag(QPoint(10, 10), Qt::CopyAction, &folderDrag, Qt::LeftButton,
                               Qt::NoModifier);
    QApplication::sendEvent(&banner.target(CompareSectionSlot::first), &bannerDrag);
    save(frame, "side-compare-drop-targeted");
}

TEST_F(SideSessionGallery, FolderAndActionTiles) {
    auto& model = open();
    // The width is the tile width of 62 with 8 points on either side: 8 + 62 + 8 = 78.
    frame.resize(78, 420);
    const QColor accent = QColor::fromRgbF(0.96F, 0.55F, 0.13F);
    ui::SideSessionRefreshButton refresh(model, 62, &frame);
    refresh.move(8, 8);
    SelectFilter filter;
    filter.ratings = {0, 3, 5};
    filter.colorTags = {1, 4};
    filter.ratingComparisons = {{3, RatingFilterComparison::atLeast}};
    FolderCount counts;
    // The counts don't match the filter exactly: rating 4 has a count without being listed in the
    // ratings, and rating 0 has one too. 1'204 puts a four-digit number into a tile only 62 points
    // wide.
    counts.ratingCounts = {{0, 40}, {3, 12}, {4, 9}, {5, 1'204}};
    counts.colorTagCounts = {{1, 7}, {4, 21}};
    ui::SideFolderTile filters(&frame);
    filters.setContent({.title = "Filters",
                        .summary = filter.filterDescription(),
                        .metadataFilter = filter,
                        .metadataCount = counts,
                        .isFiltered = true,
                        .hidesIcon = true,
                        .accent = accent,
                        .width = 62});
    // Tiles are placed by hand. Each folder tile is given 79 points (61, 140, 219, 298) and the
    // action tile 59 (298 to 357), so a tile that grows taller needs new positions below it.
    filters.move(8, 61);
    ui::SideFolderTile capture(&frame);
    capture.setContent(
        {.title = "Capture", .summary = "1,204 CR3\n96 JPG", .accent = accent, .width = 62});
    capture.move(8, 140);
    ui::SideFolderTile noFilter(&frame);
    // An empty filter is passed instead of none at all, and isFiltered is left out, to draw the
    // tile with no filter chosen.
    noFilter.setContent({.title = "Filters",
                         .summary = "No filter",
                         .metadataFilter = SelectFilter{},
                         .hidesIcon = true,
                         .accent = accent,
                         .width = 62});
    noFilter.move(8, 219);
    ui::SideSessionActionTile callSheet(&frame);
    callSheet.setContent({.title = QStringLiteral("Call Sheet"),
                          .subtitle = QStringLiteral("2 files"),
                          .systemImage = "person.text.rectangle",
                          .width = 62,
                          .accent = accent});
    callSheet.move(8, 298);
    ui::SideSessionActionTile airDrop(&frame);
    airDrop.setContent({.title = QStringLiteral("Share"),
                        .subtitle = QStringLiteral("Preparing images"),
                        .systemImage = "airdrop",
                        .width = 62,
                        .accent = accent,
                        .isActive = true});
    airDrop.move(8, 357);
    frame.show();
    save(frame, "side-folder-and-action-tiles");
}

TEST_F(SideSessionGallery, SessionRegionSections) {
    auto& model = open();
    // The compare and the references are in the model before the region is built, so the region
    // starts with its content.
    comparedShoot(model);
    fill(model);
    frame.resize(90, 560);
    ui::SideSessionRegionView region(model, 76, &frame);
    region.move(7, 8);
    frame.show();
    save(frame, "side-session-region-folder");
    for (const auto section : {MacSessionSection::compare, MacSessionSection::references}) {
        // The clicks add up on one region: the references page is drawn from the state that the
        // click on compare left. Posted events are delivered by hand so that pending layout work
        // is done before the picture.
        region.header(section).click();
        QApplication::sendPostedEvents();
        saveWithThumbnails(frame,
                           "side-session-region-" + std::string(sessionSectionTitle(section)));
    }
}

TEST_F(SideSessionGallery, ReferenceColumn) {
    auto& model = open();
    frame.resize(92, 320);
    ui::SideReferenceLibraryColumn column(model, 76, &frame);
    column.move(8, 8);
    frame.show();
    save(frame, "side-reference-column-empty");
    // The column is already showing when the references arrive, so the second page depends on it
    // following the model.
    fill(model);
    saveWithThumbnails(frame, "side-reference-column-filled");
}

}  // namespace
}  // namespace lumora::testing
