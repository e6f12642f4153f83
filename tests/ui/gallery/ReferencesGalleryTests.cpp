#include <QApplication>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include "platform/qt/QtImageProbe.h"
#include "references/ReferenceFileThumbnailCache.h"
#include "support/GeneratedPdf.h"
#include "support/InlineExecutor.h"
#include "ui/gallery/ViewGallery.h"
#include "ui/kit/Popover.h"
#include "ui/references/CallSheetAnalysisPopover.h"
#include "ui/references/CallSheetContactEditPopover.h"
#include "ui/references/HubCapsuleButton.h"
#include "ui/references/MoodboardAlbumPopoverContent.h"
#include "ui/references/ReferenceHubCallSheetPopover.h"
#include "ui/references/ReferenceHubReferencePopover.h"
#include "ui/references/ReferenceHubShotListPopover.h"
#include "ui/references/ReferenceHubStrip.h"
#include "ui/references/ReferenceHubTile.h"
#include "ui/references/ReferenceThumbnailServices.h"

namespace lumora::testing {
namespace {

using Tile = ui::ReferenceHubStrip::Tile;

// Pages of the reference hub with small real pictures and a PDF, their thumbnails drawn by the
// application's own image probe.
class ReferencesGallery : public ViewGallery {
protected:
    ReferencesGallery() { referenceThumbnails = &thumbnails; }

    std::filesystem::path picture(const std::string& name, QColor colour, int width, int height) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(colour);
        const auto file = folder / name;
        image.save(QString::fromStdString(file.string()));
        return file;
    }

    void fill(DockViewModel& model) {
        model.references().importFiles(
            ReferenceLibraryKind::referenceFiles,
            {picture("Lookbook Cover.jpg", QColor(200, 120, 80), 600, 400),
             picture("Wardrobe.png", QColor(80, 140, 200), 300, 450),
             picture("Set Plan.jpg", QColor(90, 180, 110), 500, 500)});
        writeFile(folder / "Day 1 Call Sheet.pdf",
                  generatedPdf({{"CALL SHEET", "PRODUCER Jane Doe 555-111-0000",
                                 "KEY GRIP Sam Poe 555-123-4567", "GAFFER Ann Lee"}}));
        model.references().importFiles(ReferenceLibraryKind::callSheets,
                                       {folder / "Day 1 Call Sheet.pdf"});
        writeFile(folder / "Shots.pdf", generatedPdf({{"1. Hero", "2. Detail"}}));
        writeFile(folder / "Shot notes.txt", "wide, then close");
        model.references().importFiles(ReferenceLibraryKind::shotLists,
                                       {folder / "Shots.pdf", folder / "Shot notes.txt"});
        runLoop.runUntilIdle();
    }

    // Draws once so the tiles ask for their thumbnails, then takes in the answers.
    void saveWithThumbnails(QWidget& widget, const std::string& name) {
        widget.grab();
        QApplication::sendPostedEvents();
        save(widget, name);
    }

    platform::QtImageProbe probe;
    ReferenceFileThumbnailCache cache{probe};
    platform::InlineExecutor inlineExecutor;
    ReferenceThumbnailServices thumbnails{cache, inlineExecutor};
};

TEST_F(ReferencesGallery, HubStrip) {
    auto& model = open();
    ui::ReferenceHubStrip strip(model);
    strip.resize(430, 48);
    strip.show();
    save(strip, "reference-hub-empty");

    fill(model);
    save(strip, "reference-hub-filled");

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString((folder / "Shots.pdf").string()))});
    QDragEnterEvent drag(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&strip.tile(Tile::shotList), &drag);
    save(strip, "reference-hub-drop-targeted");

    holdBridgeCalls();
    strip.tile(Tile::airDrop).click();
    save(strip, "reference-hub-airdrop-busy");
    releaseBridgeCalls();
}

TEST_F(ReferencesGallery, FilePopovers) {
    auto& model = open();
    {
        ui::ReferenceHubReferencePopover empty(model);
        empty.show();
        save(empty, "reference-hub-references-popover-empty");
    }
    fill(model);
    ui::ReferenceHubReferencePopover references(model);
    references.show();
    saveWithThumbnails(references, "reference-hub-references-popover");
    ui::ReferenceHubShotListPopover shotLists(model);
    shotLists.show();
    saveWithThumbnails(shotLists, "reference-hub-shot-list-popover");
    ui::ReferenceHubCallSheetPopover callSheets(model);
    callSheets.show();
    releaseBridgeCalls();
    saveWithThumbnails(callSheets, "reference-hub-call-sheet-popover");
}

TEST_F(ReferencesGallery, CallSheetAnalysis) {
    auto& model = open();
    fill(model);
    model.callSheetContacts().analyzeCallSheets();
    releaseBridgeCalls();
    ui::CallSheetAnalysisPopover analysis(model);
    analysis.show();
    save(analysis, "call-sheet-analysis-popover");
    model.callSheetContacts().addSelectedCallSheetContactsToContacts();
    releaseBridgeCalls();
    save(analysis, "call-sheet-analysis-popover-imported");

    ASSERT_FALSE(model.callSheetContacts().state().callSheetContacts.empty());
    ui::CallSheetContactEditPopover editor(
        model.callSheetContacts().state().callSheetContacts[0],
        [](const CallSheetContactCandidate&) {}, [] {});
    editor.show();
    save(editor, "call-sheet-contact-editor");
}

TEST_F(ReferencesGallery, ContactSheetAlbums) {
    const auto session = openSession("Morning Shoot");
    auto& model = open();
    model.sessions().assignSession(session);
    runLoop.runUntilIdle();
    ui::MoodboardAlbumPopoverContent albums(model, [](bool) {});
    albums.show();
    save(albums, "contact-sheet-album-popover-empty");
    captureOne.withState([&](sim::SimulatedCaptureOneState& state) {
        state.document(session.sessionID)->albums.collections = {
            {.identifier = "looks", .name = "Looks"},
            {.identifier = "hero", .name = "Hero Shots"},
        };
    });
    albums.refreshButton().click();
    releaseBridgeCalls();
    runLoop.runUntilIdle();
    save(albums, "contact-sheet-album-popover");
}

}  // namespace
}  // namespace lumora::testing
