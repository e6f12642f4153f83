/*
 * Runs the album side of the service against a simulated Capture One with two open sessions, from
 * listing albums to reading the images of one. Descriptors come first, and a descriptor is then
 * handed back to ask for images, so the tests also cover descriptors that have gone stale because
 * an album, a file, a document or the application has disappeared. Listing reports trouble through
 * an expected-style result, whereas image reading returns a failure text beside its images. Delays
 * run on the simulated side and are set per script.
 */
#include <gtest/gtest.h>

#include "captureone/CaptureOneService.h"
#include "captureone/SimulatedBridge.h"
#include "captureone/capture/CaptureOneAlbums.h"
#include "support/TemporaryDirectory.h"

namespace lumora {
namespace {

namespace fs = std::filesystem;
using sim::SimulatedCaptureOneState;
using sim::SimulatedCollection;
using sim::SimulatedDocument;
using sim::SimulatedFault;

// Holds two sessions: "Shoot", with a group, three albums and a project, and "Other", with a
// single album. The names and contents are chosen to hit the edge cases of listing, such as a line
// break, an empty name and separator text inside a name.
class CaptureOneServiceAlbumsTest : public ::testing::Test {
protected:
    CaptureOneServiceAlbumsTest() {
        shootID = bridge.captureOne.openSession(folder / "Shoot", "Shoot");
        otherID = bridge.captureOne.openSession(folder / "Other", "Other");
        bridge.captureOne.withState([&](SimulatedCaptureOneState& state) {
            // The state is edited inside the callback, and the references taken here are used only
            // until it returns.
            SimulatedDocument& shoot = *state.document(shootID);
            auto& captures = shoot.captureState;
            for (const char* name : {"a.CR3", "b.CR3", "c.CR3"}) {
                sim::addSimulatedImage(captures, shootID, shoot.captures, name);
            }
            // A clone variant of a.CR3, rated apart from the first.
            auto& first = captures.images[0];
            // The two variants of a.CR3 get different ratings and tags so that a test can tell
            // which of them supplied the values of the image.
            first.variants.front().rating = 2;
            first.variants.front().colorTag = 5;
            first.variants.push_back({.identifier = "CLONE", .rating = 5, .colorTag = 1});
            captures.images[1].pixelWidth = 4000;
            captures.images[1].pixelHeight = 6000;
            // Variant identifiers are made up by the simulation when an image is added, so the
            // albums have to look them up instead of spelling them out.
            const auto variant = [&](int index) {
                return captures.images[index].variants.front().identifier;
            };
            // A1 sits inside a group to give it a path of two parts. A1 holds three variants of
            // two files, A2 just c.CR3, and A3 nothing.
            shoot.albums.collections = {
                {.identifier = "G1",
                 .name = "Day\nOne",
                 .kind = "group",
                 .children = {{.identifier = "A1",
                               .name = "Picks",
                               .kind = "album",
                               .variantIDs = {variant(0), "CLONE", variant(1)}}}},
                {.identifier = "A2", .name = "", .kind = "smart album", .variantIDs = {variant(2)}},
                {.identifier = "A3", .name = "Odd<<LUM_ROW>>Name", .kind = "album"},
                {.identifier = "P1", .name = "Project", .kind = "project"},
            };
            shoot.albums.currentCollectionID = "A1";
            state.document(otherID)->albums.collections = {
                {.identifier = "B1", .name = "Elsewhere", .kind = "album"}};
        });
    }

    // Fetches the descriptor through the service, so tests start from what a caller would hold. It
    // needs the Shoot document to be open. Failures are recorded without ending the test, since
    // fatal assertions can't be used in a function that returns a value.
    CaptureOneAlbumDescriptor album(const std::string& identifier) {
        auto albums = service->albums().albumDescriptors(shootID);
        EXPECT_TRUE(albums);
        for (const auto& candidate : *albums) {
            if (candidate.albumID == identifier) {
                return candidate;
            }
        }
        ADD_FAILURE() << "no album " << identifier;
        return {};
    }

    // Members are built in this order and destroyed in reverse: the service is made by the bridge
    // and must go first, and the folder outlasts both.
    testing::TemporaryDirectory folder;
    testing::SimulatedBridge bridge;
    std::unique_ptr<CaptureOneService> service = bridge.makeService();
    std::string shootID;
    std::string otherID;
};

TEST_F(CaptureOneServiceAlbumsTest, AlbumsOfEveryOpenDocument) {
    auto albums = service->albums().albumDescriptors(std::nullopt);
    ASSERT_TRUE(albums);
    // Four albums: A1, A2 and A3 from Shoot, then B1 from Other. The group shows up only as part
    // of a path, and the project is left out.
    ASSERT_EQ(albums->size(), 4u);
    // The line break in "Day\nOne" becomes a space in the path. The count is of variants, so the
    // clone makes it 3 for two files.
    EXPECT_EQ((*albums)[0], (CaptureOneAlbumDescriptor{.albumID = "A1",
                                                       .albumName = "Picks",
                                                       .albumPath = "Day One/Picks",
                                                       .documentID = shootID,
                                                       .documentName = "Shoot",
                                                       .variantCount = 3,
                                                       .isCurrentDocument = true,
                                                       .isCurrentCollection = true,
                                                       .albumKind = "album"}));
    EXPECT_EQ((*albums)[1].albumName, "Untitled Album");
    EXPECT_EQ((*albums)[1].albumKind, "smart album");
    EXPECT_FALSE((*albums)[1].isCurrentCollection);
    // "<<LUM_ROW>>" inside a name would break up the reply if it were passed on, so a space takes
    // its place.
    EXPECT_EQ((*albums)[2].albumName, "Odd Name");
    EXPECT_EQ((*albums)[2].variantCount, 0);
    EXPECT_EQ((*albums)[3].documentID, otherID);
    EXPECT_FALSE((*albums)[3].isCurrentDocument);

    // Blanks around a document ID are ignored. An ID that isn't open gives an empty list and not
    // an error.
    auto other = service->albums().albumDescriptors(" " + otherID + " ");
    ASSERT_TRUE(other);
    ASSERT_EQ(other->size(), 1u);
    EXPECT_EQ(other->front().albumName, "Elsewhere");
    EXPECT_TRUE(service->albums().albumDescriptors(std::string("NOT-OPEN"))->empty());
}

TEST_F(CaptureOneServiceAlbumsTest, ADocumentWithoutNameOrID) {
    bridge.captureOne.withState(
        [&](SimulatedCaptureOneState& state) { state.document(otherID)->name = ""; });
    auto albums = service->albums().albumDescriptors(otherID);
    ASSERT_TRUE(albums);
    ASSERT_EQ(albums->size(), 1u);
    EXPECT_EQ(albums->front().documentName, "Capture One Session");
}

TEST_F(CaptureOneServiceAlbumsTest, ImagesOfAnAlbum) {
    const auto result = service->albums().albumImages(album("A1"));
    EXPECT_FALSE(result.failure);
    // Three variants give two images, one per file. The variant listed first wins, so a.CR3 has
    // rating 2 and tag 5, reported as "Blue", and not the clone's rating 5.
    ASSERT_EQ(result.images.size(), 2u);
    EXPECT_EQ(result.images[0], (MoodboardLiveImageImport{.fileURL = folder / "Shoot/Capture/a.CR3",
                                                          .filename = "a.CR3",
                                                          .starRating = 2,
                                                          .colorTagName = "Blue",
                                                          .pixelWidth = 6000,
                                                          .pixelHeight = 4000}));
    EXPECT_EQ(result.images[1].filename, "b.CR3");
    EXPECT_EQ(result.images[1].starRating, 0);
    EXPECT_FALSE(result.images[1].colorTagName);
    EXPECT_EQ(result.images[1].pixelWidth, 4000);
}

TEST_F(CaptureOneServiceAlbumsTest, ImageFailures) {
    EXPECT_EQ(service->albums().albumImages(album("A3")).failure,
              "The selected Capture One album has no images");
    CaptureOneAlbumDescriptor missing = album("A1");
    // Only the ID is changed, which shows that the album is looked up by ID and not by its name or
    // path.
    missing.albumID = "GONE";
    EXPECT_EQ(service->albums().albumImages(missing).failure,
              "Capture One could not find that contact sheet album");

    // c.CR3 is the only image of A2. An image whose file is gone is left out, and when none remain
    // the result carries a failure.
    fs::remove(folder / "Shoot/Capture/c.CR3");
    const auto noFiles = service->albums().albumImages(album("A2"));
    EXPECT_TRUE(noFiles.images.empty());
    EXPECT_EQ(noFiles.failure, "Capture One could not render contact sheet previews");

    // The descriptor must be read before the documents close, since album() finds it through the
    // open Shoot session.
    const auto picks = album("A1");
    bridge.captureOne.closeDocument(shootID);
    bridge.captureOne.closeDocument(otherID);
    EXPECT_EQ(service->albums().albumImages(picks).failure, "Capture One has no open document");
    // No open documents is a normal, empty answer. Only an application that isn't running makes
    // the listing an error, as checked below.
    EXPECT_TRUE(service->albums().albumDescriptors(std::nullopt)->empty());

    bridge.captureOne.quit();
    EXPECT_EQ(service->albums().albumImages(picks).failure, "Capture One is not running");
    EXPECT_EQ(service->albums().albumDescriptors(std::nullopt).error(),
              CaptureOneServiceError::captureOneUnavailable("Capture One is not running"));
}

TEST_F(CaptureOneServiceAlbumsTest, TheImageQueryHasMoreTimeForALargerAlbum) {
    // A reply later than the time-out is lost; the album's image count sets the time-out.
    struct Case {
        int variantCount;
        double replyDelay;
        bool answered;
    };
    // The pairs lie on either side of the limits: 6 s for 100 images, 14 s for 1000 and 30 s for
    // 5000. A reply that arrives exactly at the limit is already lost.
    const Case cases[] = {
        {100, 5.99, true},   {100, 6.0, false},   {1000, 13.99, true},
        {1000, 14.0, false}, {5000, 29.99, true}, {5000, 30.0, false},
    };
    for (const auto& testCase : cases) {
        CaptureOneAlbumDescriptor picks = album("A1");
        // Only the descriptor's count is raised. The album still holds three variants, so the
        // time-out must come from the descriptor.
        picks.variantCount = testCase.variantCount;
        // The fault is tied to the albumImages script, so the listing done by album() isn't
        // delayed.
        bridge.captureOne.injectFault(
            {.kind = SimulatedFault::Kind::delayedReply, .delay = testCase.replyDelay},
            "albumImages");
        const auto result = service->albums().albumImages(picks);
        EXPECT_EQ(!result.failure, testCase.answered)
            << testCase.variantCount << " images, reply after " << testCase.replyDelay;
        if (!testCase.answered) {
            EXPECT_EQ(result.failure, "Capture One did not return album images");
        }
    }
}

}  // namespace
}  // namespace lumora
