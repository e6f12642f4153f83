/*
 * These tests open the moodboard album popover on a simulated session and check what it lists and
 * what it watches. Albums are written into the simulated document and reach the popover through
 * its refresh button, after which the tests drain the pending work. The watched set is either the
 * current session or some of the albums, and it falls back to the session when no album is left.
 */
#include <gtest/gtest.h>

#include "ui/references/HubCapsuleButton.h"
#include "ui/references/MoodboardAlbumPopoverContent.h"
#include "workspace/references/ReferencesFixture.h"

namespace lumora::testing {
namespace {

class MoodboardAlbumPopoverTest : public ReferencesFixture {
protected:
    // The callback only records what the popover asks for, so a test can tell whether it tried to
    // close itself. A second call replaces the view and ends the life of the earlier reference.
    ui::MoodboardAlbumPopoverContent& popover(DockViewModel& model) {
        view = std::make_unique<ui::MoodboardAlbumPopoverContent>(
            model, [this](bool presented) { presentedWrites.push_back(presented); });
        view->show();
        return *view;
    }

    // Two albums named alike in the session's document, one of a single image.
    void addAlbums() {
        // Needs at least three images with one variant each. The assignment replaces the whole
        // album collection, so calling this again does not add duplicates.
        withDocument([](sim::SimulatedDocument& document) {
            const auto& images = document.captureState.images;
            document.albums.collections = {
                {.identifier = "looks",
                 .name = "Looks",
                 .variantIDs = {images[0].variants.front().identifier,
                                images[1].variants.front().identifier}},
                {.identifier = "hero",
                 .name = "Hero",
                 .variantIDs = {images[2].variants.front().identifier}},
            };
        });
    }

    std::unique_ptr<ui::MoodboardAlbumPopoverContent> view;
    std::vector<bool> presentedWrites;
};

TEST_F(MoodboardAlbumPopoverTest, EmptyLoadingAndListStates) {
    // Keeps the refresh from finishing at once, so the loading state can be seen before drain()
    // completes it.
    holdBridgeCalls();
    auto& model = openInSession();
    auto& content = popover(model);
    EXPECT_EQ(content.width(), 330);
    EXPECT_EQ(content.albumsState(), ui::MoodboardAlbumPopoverContent::AlbumsState::empty);
    EXPECT_TRUE(content.isCurrentSessionWatched());

    // Added after the popover has opened, so its list stays empty until a refresh asks for the
    // albums.
    addAlbums();
    content.refreshButton().click();
    EXPECT_TRUE(content.refreshButton().isBusy());
    EXPECT_TRUE(content.refreshButton().isEnabled()) << "stays usable while refreshing";
    EXPECT_EQ(content.albumsState(), ui::MoodboardAlbumPopoverContent::AlbumsState::loading);
    drain();
    EXPECT_FALSE(content.refreshButton().isBusy());
    ASSERT_EQ(content.albumsState(), ui::MoodboardAlbumPopoverContent::AlbumsState::list);
    ASSERT_EQ(content.albumRows().size(), 2u);
    EXPECT_EQ(content.albumRows()[0]->text(), "Looks");
    EXPECT_EQ(content.albumRows()[1]->text(), "Hero");

    // Loading is shown only when there is no list yet. With two albums on screen, a second refresh
    // leaves them in place.
    content.refreshButton().click();
    EXPECT_EQ(content.albumsState(), ui::MoodboardAlbumPopoverContent::AlbumsState::list)
        << "a refresh keeps the list it has";
    drain();
    EXPECT_TRUE(presentedWrites.empty()) << "nothing closes the popover";
}

TEST_F(MoodboardAlbumPopoverTest, WatchingAlbumsAndTheCurrentSession) {
    auto& model = openInSession();
    auto& content = popover(model);
    content.allButton().click();
    EXPECT_TRUE(content.isCurrentSessionWatched()) << "All with no albums watches nothing";
    EXPECT_EQ(content.currentSessionBadge(), "Current");

    addAlbums();
    content.refreshButton().click();
    drain();
    // Choosing an album ends the watch on the session, and the Current badge goes with it.
    content.albumRows()[1]->click();
    EXPECT_FALSE(content.isCurrentSessionWatched());
    EXPECT_EQ(content.currentSessionBadge(), "");
    EXPECT_TRUE(content.isAlbumRowWatched(1));
    EXPECT_FALSE(content.isAlbumRowWatched(0));

    content.allButton().click();
    EXPECT_TRUE(content.isAlbumRowWatched(0));
    // Clearing the albums does not leave nothing watched: the current session takes over again.
    content.clearAllButton().click();
    EXPECT_TRUE(content.isCurrentSessionWatched());
    EXPECT_FALSE(content.isAlbumRowWatched(1));
    // Puts an album back in place of the session, so the click on the session row has something to
    // undo.
    content.albumRows()[0]->click();
    content.currentSessionRow().click();
    EXPECT_TRUE(content.isCurrentSessionWatched());
}

}  // namespace
}  // namespace lumora::testing
