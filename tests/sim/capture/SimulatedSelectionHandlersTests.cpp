/*
 * Runs the bridge's own select-filter script against the simulated application and compares the
 * file paths it prints. The fixture opens a session with four images rated 0, 1, 3 and 5, and
 * remembers each one's variant and path by file name. Each test then passes ratings, colour tags
 * and comparisons to walk and expects the matches in the order the images were added.
 */
#include <gtest/gtest.h>

#include "captureone/capture/CaptureOneSelectionScripts.h"
#include "sim/SimulatedCaptureOne.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClock.h"

namespace lumora::sim {
namespace {

// The select-filter walk as the simulated application answers it.
class SimulatedSelectionHandlersTest : public ::testing::Test {
protected:
    SimulatedSelectionHandlersTest() {
        documentID = captureOne.openSession(folder / "Shoot");
        captureOne.withState([&](SimulatedCaptureOneState& state) {
            SimulatedDocument& document = *state.document(documentID);
            const std::pair<const char*, int> rated[] = {
                {"unrated.CR3", 0}, {"one.CR3", 1}, {"three.CR3", 3}, {"five.CR3", 5}};
            for (const auto& [name, rating] : rated) {
                // The reference is used up before the next image is added, as growing the list may
                // move its elements.
                SimulatedImage& image =
                    addSimulatedImage(document.captureState, documentID, document.captures, name);
                image.variants.front().rating = rating;
                variantOf[name] = image.variants.front().identifier;
                pathOf[name] = image.file.string();
            }
            // Index 3 is five.CR3, the last one added, and it alone gets colour tag 2.
            document.captureState.images[3].variants.front().colorTag = 2;
            // The five-star image sits in two albums too.
            document.albums.collections = {
                {.identifier = "A1", .name = "Picks", .variantIDs = {variantOf["five.CR3"]}},
                {.identifier = "G1",
                 .name = "Group",
                 .kind = "group",
                 .children = {{.identifier = "A2",
                               .name = "More",
                               .variantIDs = {variantOf["five.CR3"]}}}},
            };
        });
    }

    std::string walk(bool matchAll, std::set<int> ratings, std::set<int> tags,
                     std::map<int, RatingFilterComparison> comparisons = {}) {
        const auto script = scripts::selectFilterWalkScript("com.captureone.captureone16", matchAll,
                                                            ratings, tags, comparisons);
        auto result = captureOne.run(script, 3);
        // A fatal assertion needs a function returning void, so a failed run is recorded here and
        // an empty string is returned.
        EXPECT_TRUE(result && result->succeeded());
        std::string output = result ? result->output : std::string();
        // Drops the last line end so that expected paths can be joined simply. The empty check
        // comes first because back() on an empty string is undefined.
        if (!output.empty() && output.back() == '\n') {
            output.pop_back();
        }
        return output;
    }

    lumora::testing::TemporaryDirectory folder;
    platform::TestClock clock;
    SimulatedCaptureOne captureOne{clock};
    std::string documentID;
    std::map<std::string, std::string> variantOf;
    std::map<std::string, std::string> pathOf;
};

TEST_F(SimulatedSelectionHandlersTest, UnratedAndAtLeastThree) {
    // The comparison belongs to rating 3 alone. Rating 0 is matched exactly, so the one-star image
    // is left out.
    EXPECT_EQ(walk(false, {0, 3}, {}, {{3, RatingFilterComparison::atLeast}}),
              pathOf["unrated.CR3"] + "\n" + pathOf["three.CR3"] + "\n" + pathOf["five.CR3"]);
}

TEST_F(SimulatedSelectionHandlersTest, AnImageInSeveralCollectionsIsReportedOnce) {
    EXPECT_EQ(walk(false, {5}, {2}), pathOf["five.CR3"]);
    EXPECT_EQ(walk(true, {5}, {2}), pathOf["five.CR3"]);
    // three.CR3 has the rating but not the tag, and five.CR3 the tag but not the rating.
    EXPECT_EQ(walk(true, {3}, {2}), "");
}

TEST_F(SimulatedSelectionHandlersTest, AnEmptyFilter) {
    // With no conditions, "match all" holds for each image and "match any" for none.
    EXPECT_EQ(walk(true, {}, {}), pathOf["unrated.CR3"] + "\n" + pathOf["one.CR3"] + "\n" +
                                      pathOf["three.CR3"] + "\n" + pathOf["five.CR3"]);
    EXPECT_EQ(walk(false, {}, {}), "");
}

TEST_F(SimulatedSelectionHandlersTest, AtMostNeverMatchesUnrated) {
    // Ratings 1 and 3 match; 0 is below 3 too, but stands for unrated and is skipped.
    EXPECT_EQ(walk(false, {3}, {}, {{3, RatingFilterComparison::atMost}}),
              pathOf["one.CR3"] + "\n" + pathOf["three.CR3"]);
}

}  // namespace
}  // namespace lumora::sim
