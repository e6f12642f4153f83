/*
 * Checks how a list of rated and tagged images is split by the capture folder and tallied, and the
 * path test that decides which images lie inside it. The inventory does its work on construction,
 * giving the capture images plus one tally for the session and one for the capture folder. An
 * image may appear several times, so the tallies go by distinct path.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/SelectFilterInventory.h"

namespace lumora {
namespace {

TEST(SelectFilterInventory, SplitsByTheCaptureFolderAndTalliesDistinctPaths) {
    // Five entries cover four paths. The first image counts once under rating 3 and once under 4,
    // so the ratings add up to 5 for 4 images, but its repeated color tag 1 counts once. The
    // capture list still keeps both of its entries. Capture2 shares a prefix with the capture
    // folder without being inside it.
    const SelectFilterInventory inventory(
        {{"/V/Shoot/Capture/a.IIQ", 3, 1},
         {"/V/Shoot/Capture/a.IIQ", 4, 1},  // a second variant of one image
         {"/V/Shoot/Capture/Day 2/b.IIQ", 0, 0},
         {"/V/Shoot/Capture2/c.IIQ", 3, 2},
         {"/V/Shoot/Selects/d.IIQ", 5, 0}},
        "/V/Shoot/Capture/");
    EXPECT_EQ(inventory.capturePath, "/V/Shoot/Capture/");
    ASSERT_EQ(inventory.captureImages.size(), 3u);
    EXPECT_EQ(inventory.captureImages[2].path, "/V/Shoot/Capture/Day 2/b.IIQ");

    const auto& session = inventory.sessionMetadata;
    EXPECT_EQ(session.imageCount, 4);
    EXPECT_EQ(session.fileCount, 4);
    EXPECT_EQ(session.ratingCounts, (std::map<int, int>{{0, 1}, {3, 2}, {4, 1}, {5, 1}}));
    EXPECT_EQ(session.colorTagCounts, (std::map<int, int>{{0, 2}, {1, 1}, {2, 1}}));
    EXPECT_EQ(session.byteCount, 0);
    EXPECT_TRUE(session.extensionCounts.empty());

    EXPECT_EQ(inventory.captureMetadata.imageCount, 2);
    EXPECT_EQ(inventory.captureMetadata.ratingCounts, (std::map<int, int>{{0, 1}, {3, 1}, {4, 1}}));
}

TEST(SelectFilterInventory, RootAndMissingCaptureFolders) {
    const std::vector<SelectFilterImage> images{{"/a/x.IIQ", 1, 0}, {"/b/y.IIQ", 0, 0}};
    EXPECT_EQ(SelectFilterInventory(images, "/").captureImages, images);
    // An absent and an empty capture path behave alike: nothing is assigned to the capture folder,
    // while the session tally still covers both images.
    for (const auto& none : {std::optional<std::string>(), std::optional<std::string>("")}) {
        const SelectFilterInventory inventory(images, none);
        EXPECT_TRUE(inventory.captureImages.empty());
        EXPECT_EQ(inventory.captureMetadata, FolderCount::empty());
        EXPECT_EQ(inventory.sessionMetadata.imageCount, 2);
    }
}

TEST(SelectFilterInventory, PathContainmentOnStandardizedPaths) {
    struct Case {
        const char* path;
        std::optional<std::string> root;
        bool inside;
    };
    // The root counts as inside itself, with or without a trailing slash. Dot segments are
    // resolved before comparing, so a path that climbs out of the root is outside. Composed and
    // decomposed accents name the same folder, and an empty or absent root contains nothing.
    for (const auto& c : std::vector<Case>{
             {"/Volumes/A/Shoot/Capture/x.IIQ", "/Volumes/A/Shoot/", true},
             {"/Volumes/A/Shoot", "/Volumes/A/Shoot/", true},
             {"/Volumes/A/Shoot2/x.IIQ", "/Volumes/A/Shoot", false},
             {"/Volumes/A/Other/../Shoot/./x.IIQ", "/Volumes/A/Shoot", true},
             {"/Volumes/A/Shoot/../x.IIQ", "/Volumes/A/Shoot", false},
             {"/x", "/", true},
             {"/Volumes/A/Caf\u00e9/x.IIQ", "/Volumes/A/Cafe\u0301", true},
             {"/x", "", false},
             {"/x", std::nullopt, false},
         }) {
        EXPECT_EQ(isPathInside(c.path, c.root), c.inside)
            << c.path << " in " << c.root.value_or("none");
    }
}

}  // namespace
}  // namespace lumora
