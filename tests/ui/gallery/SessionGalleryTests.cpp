/*
 * Pictures the session region in three sections and the popover of its capture tile. Sections are
 * changed by clicking the region's own titles, so one region serves all three pages.
 */
#include "ui/folders/FolderTile.h"
#include "ui/gallery/ViewGallery.h"
#include "ui/kit/Popover.h"
#include "ui/session/SessionPanelTitleSelector.h"
#include "ui/session/SessionRegionView.h"

namespace lumora::testing {
namespace {

using SessionGallery = ViewGallery;

TEST_F(SessionGallery, SessionRegionSections) {
    const auto session = openSession("Morning Shoot");
    auto& model = open();
    model.sessions().assignSession(session);
    runLoop.runUntilIdle();
    QWidget frame;
    frame.setStyleSheet(QStringLiteral("background: #202020;"));
    frame.resize(442, 66);
    ui::SessionRegionView region(model, &frame);
    region.setGeometry(0, 0, 442, 66);
    frame.show();
    save(frame, "session-region-folder");
    // The first page needed no click, as it shows the section the region starts in. File names
    // here use the section's title, so rewording a title renames its page.
    for (const auto section : {MacSessionSection::compare, MacSessionSection::references}) {
        region.titleSelector().titleButton(section).click();
        save(frame, "session-region-" + std::string(sessionSectionTitle(section)));
    }
}

TEST_F(SessionGallery, SessionRegionTilePopover) {
    // No session is assigned in this test, unlike the one above. The click comes before the
    // popover is asked for and saved.
    auto& model = open();
    QWidget frame;
    frame.resize(442, 66);
    ui::SessionRegionView region(model, &frame);
    region.setGeometry(0, 0, 442, 66);
    frame.show();
    region.tile(ui::SessionRegionView::Tile::capture).click();
    save(region.tilePopover(ui::SessionRegionView::Tile::capture),
         "session-region-capture-popover");
}

}  // namespace
}  // namespace lumora::testing
