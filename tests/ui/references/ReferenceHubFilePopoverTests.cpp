/*
 * These tests cover what the reference, shot list and call sheet popovers share: a file browser
 * with a grid of tiles, a count badge and the removal of files. Files go into the shared model's
 * library, the popover shows them, and clicks, keys or direct browser calls change the library
 * again. Most checks therefore look at both sides, the widget's state and the model's file list.
 * Animations, thumbnail requests and exports are pushed forward by hand, so no test waits for real
 * time to pass.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "ReferenceHubFixture.h"
#include "ui/references/HubCapsuleButton.h"
#include "ui/references/HubCountBadge.h"
#include "ui/references/HubEmptyState.h"
#include "ui/references/HubFileGrid.h"
#include "ui/references/HubFileTile.h"
#include "ui/references/ReferenceFileThumbnail.h"
#include "ui/references/ReferenceHubCallSheetPopover.h"
#include "ui/references/ReferenceHubFileBrowser.h"
#include "ui/references/ReferenceHubReferencePopover.h"
#include "ui/references/ReferenceHubShotListPopover.h"

namespace lumora::testing {
namespace {

class ReferenceHubFilePopoverTest : public ReferenceHubFixture {
protected:
    // The typed reference is taken before ownership moves into the QWidget pointer, and it stays
    // valid because the object itself does not move. Showing another popover destroys the previous
    // one, so references to its browser or buttons end there.
    template <typename Popover>
    Popover& show() {
        auto popover = std::make_unique<Popover>(model());
        auto& shown = *popover;
        window = std::move(popover);
        window->show();
        return shown;
    }

    using Parts = std::pair<ui::ReferenceHubFileBrowser*, ui::HubCountBadge*>;
    // Reduces each popover type to the two parts the tests need. Every instantiation has the same
    // signature, so a table can hold them as member function pointers of one type.
    template <typename Popover>
    Parts showParts() {
        auto& popover = show<Popover>();
        return {&popover.browser(), &popover.countBadge()};
    }

    // The asset must be in the grid, since its cell frame is read without a check.
    QPointF centreOf(ui::ReferenceHubFileBrowser& browser, const ReferenceFileAsset& asset) {
        return browser.grid().cellFrame(asset.id)->center();
    }

    // Returns a copy, so a list taken before a removal still holds the removed files.
    std::vector<ReferenceFileAsset> references() {
        return model().references().state().referenceFiles;
    }

    std::unique_ptr<QWidget> window;
};

TEST_F(ReferenceHubFilePopoverTest, EmptyStatesBadgesAndClearButton) {
    auto& refs = show<ui::ReferenceHubReferencePopover>();
    EXPECT_EQ(refs.width(), 340);
    EXPECT_EQ(refs.countBadge().text(), "0");
    EXPECT_TRUE(refs.browser().emptyState().isVisible());
    EXPECT_EQ(refs.browser().emptyState().message(), "Drag files onto the References tile.");
    EXPECT_FALSE(refs.clearButton().isVisible());

    // Added while the popover is open, so the badge, the empty state and the clear button have to
    // follow the model without a new popover.
    addFiles(ReferenceLibraryKind::referenceFiles, {"a.jpg", "b.jpg"});
    EXPECT_EQ(refs.countBadge().text(), "2");
    EXPECT_FALSE(refs.browser().emptyState().isVisible());
    EXPECT_TRUE(refs.clearButton().isVisible());
    refs.clearButton().click();
    EXPECT_TRUE(references().empty()) << "cleared without a question";
    EXPECT_FALSE(refs.clearButton().isVisible());

    // Replaces the reference popover, so refs must not be used from here on.
    auto& shots = show<ui::ReferenceHubShotListPopover>();
    EXPECT_EQ(shots.width(), 310);
    EXPECT_EQ(shots.browser().emptyState().title(), "Drop shot-list files");
    EXPECT_TRUE(shots.browser().emptyState().message().isEmpty()) << "two lines only";
}

TEST_F(ReferenceHubFilePopoverTest, AddFromCaptureOneShowsItsBusyState) {
    // Holds the export back so that the button's busy text and disabled state can be read between
    // the click and the result.
    holdBridgeCalls();
    auto& refs = show<ui::ReferenceHubReferencePopover>();
    auto& add = refs.addFromCaptureOneButton();
    EXPECT_EQ(add.shownText(), "Add from C1");
    add.click();
    EXPECT_TRUE(model().references().state().isRenderingReferenceFilesFromCaptureOne);
    EXPECT_TRUE(add.isBusy());
    EXPECT_EQ(add.shownText(), "Adding...");
    EXPECT_FALSE(add.isEnabled());
    // The session name, then the export.
    releaseBridgeCalls();
    releaseBridgeCalls();
    EXPECT_FALSE(model().references().state().isRenderingReferenceFilesFromCaptureOne);
    EXPECT_FALSE(add.isBusy());
    EXPECT_EQ(add.shownText(), "Add from C1");
    EXPECT_TRUE(add.isEnabled());
}

TEST_F(ReferenceHubFilePopoverTest, EveryTileReadsAsANamedItemWithItsThumbnailAndTheCount) {
    struct Case {
        ReferenceLibraryKind kind;
        // Points to the showParts instantiation for this popover type and is called on the test
        // object in the loop.
        Parts (ReferenceHubFilePopoverTest::*show)();
        QString list;
        QString what;
        QString counted;
    };
    const std::vector<Case> cases = {
        {ReferenceLibraryKind::referenceFiles,
         &ReferenceHubFilePopoverTest::showParts<ui::ReferenceHubReferencePopover>,
         "Reference files", "Reference file", "2 reference files"},
        {ReferenceLibraryKind::shotLists,
         &ReferenceHubFilePopoverTest::showParts<ui::ReferenceHubShotListPopover>,
         "Shot list files", "Shot list file", "2 shot list files"},
        {ReferenceLibraryKind::callSheets,
         &ReferenceHubFilePopoverTest::showParts<ui::ReferenceHubCallSheetPopover>, "Call sheets",
         "Call sheet", "2 call sheets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list.toStdString());
        // Files are added before the popover is shown, and the checks below rely on the tiles
        // keeping this order.
        const auto files = addFiles(c.kind, {"Look 01.jpg", "Brief.pdf"});
        const auto [shownBrowser, shownBadge] = (this->*c.show)();
        auto& browser = *shownBrowser;
        auto* list = QAccessible::queryAccessibleInterface(&browser.grid());
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->role(), QAccessible::List);
        EXPECT_EQ(list->text(QAccessible::Name), c.list);
        // Only tiles may be children of the list. Anything else in the grid would be counted and
        // read out as an item.
        ASSERT_EQ(list->childCount(), 2) << "the tiles alone";
        for (int index = 0; index < 2; ++index) {
            auto* item = list->child(index);
            const QString name = QString::fromStdString(files[index].originalFilename);
            EXPECT_EQ(item->role(), QAccessible::ListItem);
            EXPECT_EQ(item->text(QAccessible::Name), name);
            EXPECT_EQ(item->text(QAccessible::Description), c.what);
            EXPECT_TRUE(item->state().focusable);
            ASSERT_EQ(item->childCount(), 1);
            EXPECT_EQ(item->child(0)->role(), QAccessible::Graphic);
            EXPECT_EQ(item->child(0)->text(QAccessible::Name), "Thumbnail of " + name);
            // Where it is drawn, so a reader's pointer finds it.
            const QRect card = browser.grid().tile(files[index].id)->geometry();
            // The tile's own geometry has to contain the centre of the cell the grid reports. If
            // the two drifted apart, assistive tools would point beside the picture.
            EXPECT_TRUE(
                card.contains(browser.grid().cellFrame(files[index].id)->center().toPoint()));
        }
        auto* badge = QAccessible::queryAccessibleInterface(shownBadge);
        // The badge draws only a number, so its accessible name has to say what is counted.
        EXPECT_EQ(badge->text(QAccessible::Name), c.counted);

        // One Tab stop for the list, on the tile last visited; the arrows move along it, Space
        // selects, and the keyboard stays in the list as a file goes.
        auto* first = browser.grid().tile(files[0].id);
        auto* second = browser.grid().tile(files[1].id);
        EXPECT_TRUE(first->focusPolicy() & Qt::TabFocus);
        EXPECT_FALSE(second->focusPolicy() & Qt::TabFocus);
        first->setFocus(Qt::TabFocusReason);
        press(*first, Qt::Key_Right);
        // Asks the window which of its widgets has the focus, which also works while that window
        // is not the active one.
        EXPECT_EQ(second->window()->focusWidget(), second);
        EXPECT_TRUE(second->focusPolicy() & Qt::TabFocus);
        EXPECT_FALSE(first->focusPolicy() & Qt::TabFocus);
        press(*second, Qt::Key_Space);
        // The selection is checked after a full key stroke, so the release is sent as well.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
        QApplication::sendEvent(second, &release);
        EXPECT_EQ(browser.selectedAssetID(), files[1].id);
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(second)->state().selected);
        // Removes the tile that has the focus. The focus must pass to the remaining one, or the
        // keyboard would drop out of the list.
        browser.deleteSelectedItem();
        EXPECT_EQ(first->window()->focusWidget(), first) << "the neighbour takes it";
        // Takes out the last file, so this case leaves its list empty.
        browser.hubRemoveAsset(files[0]);
    }
}

// Files brought in by the button are appended after those already there. The focus goes to the
// first new one, and if the add brings nothing it stays with the button.
TEST_F(ReferenceHubFilePopoverTest, AfterAddFromCaptureOneTheKeyboardIsOnTheFirstFileItBrought) {
    viewModel = &openInSession();
    const auto earlier = addFiles(ReferenceLibraryKind::referenceFiles, {"earlier.jpg"});
    auto& refs = show<ui::ReferenceHubReferencePopover>();
    auto& add = refs.addFromCaptureOneButton();
    add.setFocus(Qt::TabFocusReason);
    add.click();
    drain();
    // Lets queued events run, so the focus is read after it has settled.
    QApplication::processEvents();
    const auto files = references();
    // One earlier file and two exported ones make three, so index 1 is the first new file.
    ASSERT_EQ(files.size(), 3u) << "a and c exported";
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus, refs.browser().grid().tile(files[1].id));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(focus)->text(QAccessible::Name),
              QString::fromStdString(files[1].originalFilename));

    // Nothing selected in Capture One: the keyboard goes back to the button.
    withDocument([](sim::SimulatedDocument& document) {
        for (auto& image : document.captureState.images) {
            image.variants.front().selected = false;
        }
    });
    // The first add left the focus on a tile, so it is put back on the button before the second
    // try.
    add.setFocus(Qt::TabFocusReason);
    add.click();
    drain();
    QApplication::processEvents();
    EXPECT_TRUE(add.hasFocus()) << "not left on a tile the add did not bring";
}

TEST_F(ReferenceHubFilePopoverTest, SelectionHoverAndTheRemoveBadge) {
    const auto files = addFiles(ReferenceLibraryKind::referenceFiles, {"a.jpg", "b.jpg", "c.jpg"});
    auto& refs = show<ui::ReferenceHubReferencePopover>();
    auto& browser = refs.browser();
    auto& grid = browser.grid();
    // Looks the item up again on each call, because its badge state changes with hover and
    // selection.
    const auto item = [&](std::size_t index) { return grid.items()[index]; };

    EXPECT_FALSE(item(0).showsRemoveBadge());
    // Hover is set through the browser directly, so the test does not depend on where the mouse
    // pointer is.
    browser.hubHoverAsset(files[0], true);
    EXPECT_EQ(browser.hoveredAssetID(), files[0].id);
    EXPECT_TRUE(item(0).showsRemoveBadge());
    browser.hubHoverAsset(files[0], false);
    EXPECT_EQ(browser.hoveredAssetID(), std::nullopt);

    click(grid, centreOf(browser, files[1]));
    EXPECT_EQ(browser.selectedAssetID(), files[1].id);
    EXPECT_TRUE(item(1).showsRemoveBadge()) << "a selected tile keeps its badge";
    EXPECT_FALSE(item(0).showsRemoveBadge());

    // The selection is held by asset ID and not by position, so removing the tile in front of it
    // does not shift it to another file.
    browser.hubRemoveAsset(files[0]);
    EXPECT_EQ(browser.selectedAssetID(), files[1].id) << "another file's removal keeps it";
    // The badge of the selected tile, where the tile's resting scale puts it.
    const QRectF card = ui::ReferenceFileCarouselGeometry::card(*grid.cellFrame(files[1].id));
    const QRectF badge = ui::ReferenceFileCarouselGeometry::removeBadge(card);
    // A tile at rest is drawn at 0.94 of its size around its centre, so the badge sits nearer to
    // the middle than its unscaled frame says: an offset of 50 becomes 47.
    click(grid, card.center() + (badge.center() - card.center()) * 0.94);
    EXPECT_EQ(browser.selectedAssetID(), std::nullopt);
    // Three files less a.jpg and b.jpg leave one. Removing the selected file has also cleared the
    // selection.
    EXPECT_EQ(references().size(), 1u);
}

// A delete key acts only if a tile is selected, no Ctrl is held and no text field is being edited.
// The file count after each press shows which of these stopped it.
TEST_F(ReferenceHubFilePopoverTest, DeleteKeysRemoveTheSelectionUnlessTextIsEdited) {
    const auto files =
        addFiles(ReferenceLibraryKind::referenceFiles, {"a.jpg", "b.jpg", "c.jpg", "d.jpg"});
    auto& refs = show<ui::ReferenceHubReferencePopover>();
    auto& browser = refs.browser();
    auto& grid = browser.grid();

    press(grid, Qt::Key_Backspace);
    EXPECT_EQ(references().size(), 4u) << "nothing selected: the key passes";

    click(grid, centreOf(browser, files[0]));
    press(grid, Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(references().size(), 4u) << "with Ctrl the key passes";
    // The same tile is still selected after the refused Ctrl press, so the plain key removes it
    // and the count falls from four to three.
    press(grid, Qt::Key_Backspace);
    EXPECT_EQ(references().size(), 3u);
    EXPECT_EQ(browser.selectedAssetID(), std::nullopt);

    click(grid, centreOf(browser, files[1]));
    press(grid, Qt::Key_Delete);
    EXPECT_EQ(references().size(), 2u) << "Forward Delete too";

    auto* field = new QLineEdit(&refs);
    field->setText(QStringLiteral("name"));
    field->show();
    field->setFocus();
    click(grid, centreOf(browser, files[2]));
    // The click on the grid selects a tile and may take the focus, so the field gets it back.
    // Backspace then has both a selected file and a text to act on, and only the text may change.
    field->setFocus();
    press(*field, Qt::Key_Backspace);
    EXPECT_EQ(references().size(), 2u) << "the text field takes the key";
    EXPECT_EQ(field->text(), "nam");
    // Deleting the field also detaches it from its parent, so the popover does not delete it a
    // second time.
    delete field;

    // A stale selection: cleared away, nothing removed.
    refs.clearButton().click();
    // The selection still names a file that was cleared away, while the list holds a new one.
    // Delete must drop the old ID and leave e.jpg alone.
    addFiles(ReferenceLibraryKind::referenceFiles, {"e.jpg"});
    press(grid, Qt::Key_Delete);
    EXPECT_EQ(browser.selectedAssetID(), std::nullopt);
    EXPECT_EQ(references().size(), 1u);
}

TEST_F(ReferenceHubFilePopoverTest, OnlyReferencesCanBeDraggedOut) {
    addFiles(ReferenceLibraryKind::referenceFiles, {"a.jpg"});
    addFiles(ReferenceLibraryKind::shotLists, {"shots.pdf"});
    auto& refs = show<ui::ReferenceHubReferencePopover>();
    // Stops the test before an empty provider would be called below.
    ASSERT_TRUE(refs.browser().grid().items().front().dragItemProvider);
    // The provider yields a path to a real file that keeps its original name, which is the name a
    // drop target gets to see.
    const auto dragged = refs.browser().grid().items().front().dragItemProvider();
    EXPECT_TRUE(std::filesystem::exists(dragged));
    EXPECT_EQ(dragged.filename(), "a.jpg");

    // The shot list tile has no provider at all, so there is nothing for a drag to start with.
    auto& shots = show<ui::ReferenceHubShotListPopover>();
    EXPECT_FALSE(shots.browser().grid().items().front().dragItemProvider);
}

// Forty tiles need more room than the popover gives them. The scroll area stays at 190 and the
// popover at its usual width, however many files there are.
TEST_F(ReferenceHubFilePopoverTest, ManyFilesScrollInsideAFixedHeight) {
    std::vector<std::string> names;
    for (int index = 0; index < 40; ++index) {
        names.push_back("file" + std::to_string(index) + ".jpg");
    }
    addFiles(ReferenceLibraryKind::referenceFiles, names);
    auto& refs = show<ui::ReferenceHubReferencePopover>();
    EXPECT_EQ(refs.browser().scrollArea().height(), 190);
    EXPECT_EQ(refs.width(), 340);

    // Only the tiles in view ask for their thumbnails.
    QApplication::processEvents();
    // Painting is what makes a tile ask for its thumbnail, so the popover is drawn once before the
    // requests are counted.
    refs.grab();
    std::size_t requested = 0;
    for (const auto& item : refs.browser().grid().items()) {
        requested += refs.browser().grid().thumbnail(item.asset.id)->hasRequested() ? 1 : 0;
    }
    EXPECT_GT(requested, 0u);
    // A count between 1 and 39 proves that some tiles were drawn and others left alone, without
    // fixing how many fit.
    EXPECT_LT(requested, names.size());
}

TEST_F(ReferenceHubFilePopoverTest, TilesAnimateToTheirEndStatesAndKeepThemOnARedraw) {
    const auto files = addFiles(ReferenceLibraryKind::referenceFiles, {"a.jpg", "b.jpg"});
    auto& refs = show<ui::ReferenceHubReferencePopover>();
    auto& browser = refs.browser();
    auto& grid = browser.grid();
    browser.hubHoverAsset(files[0], true);
    auto* hover = grid.hoverAnimation(files[0].id);
    ASSERT_NE(hover, nullptr);
    // Jumps to the end of the animation, so the end value can be checked without waiting.
    hover->setCurrentTime(hover->duration());
    EXPECT_DOUBLE_EQ(grid.motion(files[0].id).hover, 1);
    // Hover runs from 0 to 1 and the scale follows it from 0.94 at rest to 1.28 when fully
    // hovered.
    EXPECT_DOUBLE_EQ(ui::referenceFileCarouselScale(grid.motion(files[0].id).hover), 1.28);
    EXPECT_DOUBLE_EQ(ui::referenceFileCarouselScale(grid.motion(files[1].id).hover), 0.94);

    auto* thumbnail = grid.thumbnail(files[0].id);
    // A change in the model refreshes the grid. The animation and the thumbnail must be the same
    // objects afterwards, or a running animation would start over and a loaded picture would be
    // asked for again.
    model().changes().notifyChanged();
    EXPECT_EQ(grid.hoverAnimation(files[0].id), hover) << "updated in place";
    EXPECT_EQ(grid.thumbnail(files[0].id), thumbnail);

    browser.hubHoverAsset(files[0], false);
    // The same animation object also runs the way back, so jumping to its end now gives 0.
    hover->setCurrentTime(hover->duration());
    EXPECT_DOUBLE_EQ(grid.motion(files[0].id).hover, 0);
}

TEST_F(ReferenceHubFilePopoverTest, APathChangeCancelsTheRunningRequest) {
    writeFile(folder / "first.jpg", "x");
    writeFile(folder / "second.jpg", "x");
    // The two pictures differ in size, so the size of the final image tells which request supplied
    // it.
    imageProbe.setImageThumbnail(folder / "first.jpg", platform::FakeImageProbe::solidImage(8, 8));
    imageProbe.setImageThumbnail(folder / "second.jpg",
                                 platform::FakeImageProbe::solidImage(12, 6));
    ui::ReferenceFileThumbnail thumbnail(folder / "first.jpg", thumbnails);
    thumbnail.request();
    EXPECT_TRUE(thumbnail.isLoading());
    // Changing the path ends the running request but does not start a new one, so loading is false
    // until request() is called again.
    thumbnail.setUrl(folder / "second.jpg");
    EXPECT_FALSE(thumbnail.isLoading());
    thumbnail.request();
    // Runs the work queued so far, including anything left of the first request, whose answer must
    // not reach the thumbnail.
    thumbnailExecutor.runAll();
    // Delivers the answers posted to the widget's thread before the image is read.
    QApplication::sendPostedEvents();
    EXPECT_EQ(thumbnail.image().size(), QSize(12, 6)) << "only the second answer lands";
    EXPECT_FALSE(thumbnail.isLoading());
}

}  // namespace
}  // namespace lumora::testing
