/*
 * Pictures the reference hub's strip, its file popovers, the call sheet analysis and the album
 * chooser. Most pages come in pairs, before and after something changes, and the same widget is
 * often saved twice so that the second page shows it following the model. Slow work is driven by
 * hand: bridge calls are held to catch a busy state and released to let the answers in, and the
 * run loop is drained where results arrive through it.
 */
#include <QApplication>
#include <QDragEnterEvent>
#include <QImage>
#include <QMimeData>
#include <QUrl>

#include "ui/gallery/ReferencesGallery.h"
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

namespace lumora::testing {
namespace {

using Tile = ui::ReferenceHubStrip::Tile;

TEST_F(ReferencesGallery, HubStrip) {
    auto& model = open();
    ui::ReferenceHubStrip strip(model);
    strip.resize(430, 48);
    strip.show();
    save(strip, "reference-hub-empty");

    fill(model);
    save(strip, "reference-hub-filled");

    QMimeData files;
    // The drag event keeps a bare pointer to this data, so it has to outlive the event. The URL
    // names a file that fill has written.
    files.setUrls({QUrl::fromLocalFile(QString::fromStdString((folder / "Shots.pdf").string()))});
    QDragEnterEvent drag(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the tile has handled the drag by the time the strip is saved.
    QApplication::sendEvent(&strip.tile(Tile::shotList), &drag);
    save(strip, "reference-hub-drop-targeted");

    // Calls are held before the click; otherwise the call could finish before the busy tile is
    // drawn. They are released afterwards so that none is left waiting at the end of the test.
    holdBridgeCalls();
    strip.tile(Tile::airDrop).click();
    save(strip, "reference-hub-airdrop-busy");
    releaseBridgeCalls();
}

TEST_F(ReferencesGallery, FilePopovers) {
    auto& model = open();
    {
        // This popover lives in its own block, so it is gone before the libraries are filled and
        // its page shows them empty.
        ui::ReferenceHubReferencePopover empty(model);
        showAsPopover(empty);
        save(empty, "reference-hub-references-popover-empty");
    }
    fill(model);
    ui::ReferenceHubReferencePopover references(model);
    showAsPopover(references);
    saveWithThumbnails(references, "reference-hub-references-popover");
    ui::ReferenceHubShotListPopover shotLists(model);
    showAsPopover(shotLists);
    saveWithThumbnails(shotLists, "reference-hub-shot-list-popover");
    ui::ReferenceHubCallSheetPopover callSheets(model);
    showAsPopover(callSheets);
    releaseBridgeCalls();
    saveWithThumbnails(callSheets, "reference-hub-call-sheet-popover");
}

TEST_F(ReferencesGallery, CallSheetAnalysis) {
    auto& model = open();
    fill(model);
    // The analysis is started and its bridge calls are let through before the popover is built, so
    // the first page already shows the contacts found.
    model.callSheetContacts().analyzeCallSheets();
    releaseBridgeCalls();
    ui::CallSheetAnalysisPopover analysis(model);
    showAsPopover(analysis);
    save(analysis, "call-sheet-analysis-popover");
    model.callSheetContacts().addSelectedCallSheetContactsToContacts();
    releaseBridgeCalls();
    save(analysis, "call-sheet-analysis-popover-imported");

    // Stops the test here if the analysis found nothing, since taking element 0 of an empty vector
    // is undefined.
    ASSERT_FALSE(model.callSheetContacts().state().callSheetContacts.empty());
    ui::CallSheetContactEditPopover editor(
        model.callSheetContacts().state().callSheetContacts[0],
        [](const CallSheetContactCandidate&) {}, [] {});
    showAsPopover(editor);
    save(editor, "call-sheet-contact-editor");
}

TEST_F(ReferencesGallery, ContactSheetAlbums) {
    const auto session = openSession("Morning Shoot");
    auto& model = open();
    model.sessions().assignSession(session);
    runLoop.runUntilIdle();
    ui::MoodboardAlbumPopoverContent albums(model, [](bool) {});
    showAsPopover(albums);
    save(albums, "contact-sheet-album-popover-empty");
    // The albums are added to the simulated document after the empty page is saved, behind the
    // popover's back. The refresh click, the released calls and the drained run loop then bring
    // them in, in that order.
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
