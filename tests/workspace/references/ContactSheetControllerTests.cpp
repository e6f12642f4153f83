/*
 * Checks the contact sheet controller against a simulated Capture One: listing albums, syncing an
 * album's images to a Set's board, watching albums on a timer, and clearing leftover library
 * copies when a strip opens. Requests go out as bridge calls, and draining them lets the answers
 * reach the controller's state, the stored settings and the board store. Holding the calls lets a
 * test change the Set in mid-sync or count what one watch tick queues. The scripts the simulator
 * has run serve as evidence of what was asked of it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "references/detail/LibraryJournal.h"
#include "workspace/references/ContactSheetController.h"
#include "workspace/references/ReferencesFixture.h"

namespace lumora {
namespace {

class ContactSheetControllerTest : public testing::ReferencesFixture {
protected:
    // An album "Looks" holding a.CR3 and b.CR3, and a project that never reaches the board.
    DockViewModel& openWithAlbum() {
        auto& model = openInSession();
        // The album takes the first variant of each of the first two captured images, so a full
        // sync yields two board entries. The project is there to be filtered out: a refresh must
        // list one album, not two.
        withDocument([](sim::SimulatedDocument& document) {
            const auto& images = document.captureState.images;
            document.albums.collections = {
                {.identifier = "looks",
                 .name = "Looks",
                 .variantIDs = {images[0].variants.front().identifier,
                                images[1].variants.front().identifier}},
                {.identifier = "work", .name = "Work", .kind = "project"},
            };
        });
        return model;
    }
    // Looks at the scripts recorded since they were last cleared, so clear them before the step to
    // be judged.
    bool ran(std::string_view templateName) const {
        return std::ranges::count(captureOne.templateNamesRun(), templateName) > 0;
    }
};

TEST_F(ContactSheetControllerTest, SyncWritesTheBoardOfTheSetItStartedFor) {
    holdBridgeCalls();
    auto& model = openWithAlbum();
    auto& contactSheet = model.contactSheet();
    contactSheet.refreshCaptureOneMoodboardAlbums(true, false, true, std::nullopt);
    drain();
    ASSERT_EQ(contactSheet.state().captureOneMoodboardAlbums.size(), 1u);
    const auto album = contactSheet.state().captureOneMoodboardAlbums.front();
    // The slot number of the new Set comes from the call and is kept, as the test moves between
    // the two Sets by number.
    const int second = *model.sets().addSet(1);
    model.sets().selectSet(1);

    holdBridgeCalls();
    // The Set switch starts a live read, whose status line follows the sync's.
    testing::StatusHistory statuses(model);
    // Started while Set 1 is selected, and still held when the selection moves on, so the result
    // comes back with another Set on screen.
    contactSheet.syncCaptureOneMoodboardAlbums({album}, false);
    EXPECT_EQ(model.state().statusMessage, "Syncing Looks to contact sheet...");
    model.sets().selectSet(second);
    drain();

    EXPECT_TRUE(statuses.contains("Updated live contact sheet from Looks"));
    // The shown Set has an empty board and must stay so; the images are looked up in the store
    // under slot 1 instead.
    EXPECT_TRUE(contactSheet.state().moodboardImages.empty());
    const auto board = contactSheet.moodboardStore().assets(ReferenceFileScope::bySet, 1);
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0].originalFilename, "a.CR3");
    model.sets().selectSet(1);
    // Going back to Set 1 shows the very entries the store held, so the sync was not lost for
    // being off screen.
    EXPECT_EQ(contactSheet.state().moodboardImages, board);
}

TEST_F(ContactSheetControllerTest, UnreadableOpenSessionsNeitherPruneNorPersistTheWatchedSet) {
    auto& model = openWithAlbum();
    auto& contactSheet = model.contactSheet();
    contactSheet.refreshCaptureOneMoodboardAlbums(true, false, true, std::nullopt);
    drain();
    ASSERT_EQ(contactSheet.state().captureOneMoodboardAlbums.size(), 1u);
    // Watching an album stores its id in the settings at once, which gives the test something that
    // a later failure could wrongly erase.
    contactSheet.toggleMoodboardAlbumWatch(contactSheet.state().captureOneMoodboardAlbums[0],
                                           false);
    EXPECT_EQ(model.state().statusMessage, "Contact Sheet watching 1 album");
    const auto watched = contactSheet.state().selectedCaptureOneMoodboardAlbumIDs;
    ASSERT_EQ(storedSettings().moodboardCaptureOneAlbumIDs.size(), 1u);

    // Makes the question about open sessions fail, so the refresh cannot tell which albums still
    // exist.
    captureOne.injectFault({.kind = sim::SimulatedFault::Kind::nonZeroExit, .text = "Busy"},
                           "openSessionDocuments");
    contactSheet.refreshCaptureOneMoodboardAlbums(true, false, true, std::nullopt);
    drain();

    EXPECT_EQ(model.state().statusMessage, "Could not verify open Capture One sessions");
    EXPECT_TRUE(contactSheet.state().captureOneMoodboardAlbums.empty());
    // The album list is empty now, and pruning the watched ids against it would remove them all.
    // Both the ids in the state and those in the settings must survive, so that watching resumes
    // once the sessions can be read.
    EXPECT_EQ(contactSheet.state().selectedCaptureOneMoodboardAlbumIDs, watched);
    EXPECT_EQ(storedSettings().moodboardCaptureOneAlbumIDs,
              std::vector<std::string>(watched.begin(), watched.end()));
}

TEST_F(ContactSheetControllerTest, WatchTickSyncsOnlyWhenEveryConditionHolds) {
    holdBridgeCalls();
    auto& model = openWithAlbum();
    auto& contactSheet = model.contactSheet();
    // Sets the panel and the watch setting together, since a tick needs both; each case can then
    // switch off one and keep the other.
    const auto show = [&](SessionPanel panel, bool watches) {
        model.settings().modifySettings([&](OrvoSettings& settings) {
            settings.selectedSessionPanel = panel;
            settings.moodboardWatchesCaptureOneAlbum = watches;
        });
    };
    show(SessionPanel::moodboard, true);
    // Listed but none watched: the tick would refresh the albums, which no running sync stops
    // by itself.
    contactSheet.refreshCaptureOneMoodboardAlbums(false, false, true, std::nullopt);
    drain();
    const auto listed = contactSheet.state().captureOneMoodboardAlbums;
    ASSERT_EQ(listed.size(), 1u);
    ASSERT_TRUE(contactSheet.state().selectedCaptureOneMoodboardAlbumIDs.empty());

    // Each case breaks one condition for a tick and then mends it, so a failure points to that
    // condition alone.
    struct Case {
        std::string condition;
        std::function<void()> turnOff;
        std::function<void()> turnOn;
        // The running sync's own read, when the case starts one.
        long albumImageReads = 0;
    };
    const Case cases[] = {
        {"a workspace session",
         [&] {
             model.sessions().clearSessionAssignment();
             drain();
         },
         [&] { model.sessions().assignSession(session); }},
        {"the watch setting", [&] { show(SessionPanel::moodboard, false); },
         [&] { show(SessionPanel::moodboard, true); }},
        {"the contact-sheet panel", [&] { show(SessionPanel::references, true); },
         [&] { show(SessionPanel::moodboard, true); }},
        // Syncing and rendering span the same time: a running sync holds both.
        {"no sync or rendering running",
         [&] {
             // The held calls keep this sync running while the tick comes. Both flags are asserted
             // because the case is worthless if the sync has already ended.
             contactSheet.syncCaptureOneMoodboardAlbums(listed, true);
             ASSERT_TRUE(contactSheet.state().isSyncingCaptureOneMoodboardAlbum);
             ASSERT_TRUE(contactSheet.state().isRenderingMoodboardFromCaptureOne);
         },
         [] {}, 1},
    };
    for (const auto& [condition, turnOff, turnOn, albumImageReads] : cases) {
        turnOff();
        captureOne.clearScriptsRun();
        // Counted after the condition is switched off, as doing so may queue calls itself. Only
        // what the tick adds must be zero.
        const auto queued = queuedExecutor.pendingCount();
        contactSheet.moodboardAlbumWatchTick();
        EXPECT_EQ(queuedExecutor.pendingCount(), queued) << "without " << condition;
        turnOn();
        // The condition is restored and the queue emptied before the next case, which relies on
        // all the other conditions holding.
        drain();
        EXPECT_FALSE(ran("albumDescriptors")) << "without " << condition;
        // The sync case expects one read, its own, and the others none. A second read there would
        // mean the tick had synced as well.
        EXPECT_EQ(std::ranges::count(captureOne.templateNamesRun(), "albumImages"), albumImageReads)
            << "without " << condition;
    }

    captureOne.clearScriptsRun();
    const auto queued = queuedExecutor.pendingCount();
    contactSheet.moodboardAlbumWatchTick();
    // With every condition met the same call does queue work, which shows that the silence in the
    // cases above was not due to a tick that does nothing.
    EXPECT_GT(queuedExecutor.pendingCount(), queued);
    drain();
    EXPECT_TRUE(ran("albumDescriptors") && ran("albumImages"));
    // Two and not four: the sync in the last case had already read this album, and reading it
    // again adds no second copies.
    EXPECT_EQ(contactSheet.state().moodboardImages.size(), 2u);
}

TEST_F(ContactSheetControllerTest, WatchTimerRunsOnlyOnAPollingPrimaryStripWithASession) {
    auto& model = openWithAlbum();
    // A session is assigned already, so it is the missing polling alone that keeps the timer away.
    EXPECT_FALSE(model.contactSheet().hasMoodboardAlbumWatchTimer());
    model.polling().startPolling();
    EXPECT_TRUE(model.contactSheet().hasMoodboardAlbumWatchTimer());
    model.polling().stopPolling();
    EXPECT_FALSE(model.contactSheet().hasMoodboardAlbumWatchTimer());

    auto& second = open(DockViewModelRole::secondaryWindow);
    second.sessions().assignSession(session);
    // The workspace it takes over when promoted has a session too.
    second.sessions().assignSession(openSession("Other"), 1);
    // Polling and a session are both present here; the secondary role is what withholds the timer.
    second.polling().startPolling();
    EXPECT_FALSE(second.contactSheet().hasMoodboardAlbumWatchTimer());

    // Promotion starts the timer by itself, without polling being started again.
    second.polling().promoteToPrimary();
    EXPECT_TRUE(second.contactSheet().hasMoodboardAlbumWatchTimer());
    second.polling().stopPolling();
    EXPECT_FALSE(second.contactSheet().hasMoodboardAlbumWatchTimer());
}

TEST_F(ContactSheetControllerTest, OpeningAStripRemovesTheLibraryCopiesNoBoardLists) {
    const auto folder = root() / "MoodboardLibrary" / "slot1";
    const auto listed = folder / "00000000-0000-4000-8000-000000000001_look.jpg";
    // A restore's copy whose board write a kill kept from coming, as its journal names it, and
    // a copy the user made beside the listed one.
    const auto cutShort = folder / "00000000-0000-4000-8000-000000000002_light.jpg";
    const auto userCopy = folder / "00000000-0000-4000-8000-000000000001_look (copy).jpg";
    testing::writeFile(listed, "look");
    testing::writeFile(cutShort, "light");
    testing::writeFile(userCopy, "look");
    // The journal entry names the index it belongs to and the copy made for it, with a path
    // relative to the root. All files are in place before the strip opens, as opening is what sets
    // off the cleanup.
    testing::writeFile(
        detail::libraryJournalFolder(root()) / "00000000-0000-4000-8000-000000000003.json",
        detail::encodeLibraryJournal(
            {"moodboardLibrary.json", {"MoodboardLibrary/slot1/" + cutShort.filename().string()}}));
    // The index lists one of the three files, leaving the other two unlisted.
    testing::writeFile(root() / "moodboardLibrary.json",
                       R"({"slot1": {"settings": {}, "assets": [{"originalFilename": "look.jpg",
                  "storedRelativePath": "MoodboardLibrary/slot1/)" +
                           listed.filename().string() + R"("}]}})");

    auto& model = open();

    // A copy goes when a journal names it and the index does not. The user's copy is unlisted as
    // well, but no journal names it, so it stays.
    EXPECT_FALSE(std::filesystem::exists(cutShort));
    EXPECT_TRUE(std::filesystem::exists(listed));
    EXPECT_TRUE(std::filesystem::exists(userCopy));
    ASSERT_EQ(model.contactSheet().state().moodboardImages.size(), 1u);
    EXPECT_EQ(model.contactSheet().moodboardStore().imageURL(
                  model.contactSheet().state().moodboardImages[0]),
              listed);
}

}  // namespace
}  // namespace lumora
