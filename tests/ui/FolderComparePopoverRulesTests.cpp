/*
 * Checks the decisions behind a popover that compares two folders, all as plain functions from
 * inputs to results: when comparing is allowed, where a folder panel opens, how large things
 * become, which clicks keep it open and what the captions say. A folder, a screen height or a
 * count may be absent, and the tests fix what that leads to.
 */
#include <gtest/gtest.h>

#include "text/Text.h"
#include "ui/FolderComparePopoverRules.h"

namespace lumora {
namespace {

using Path = std::optional<std::string>;

TEST(FolderComparePopoverRulesTest, CompareNeedsTwoNonBlankRootsAndNoRunningCompare) {
    EXPECT_TRUE(canCompareFolders("/A", "/B", false));
    EXPECT_FALSE(canCompareFolders("/A", "/B", true));
    EXPECT_FALSE(canCompareFolders("   ", "/B", false));
    EXPECT_FALSE(canCompareFolders("/A", std::nullopt, false));
    // A missing folder leaves its field empty but keeps its bar, so the four positions stay apart.
    EXPECT_EQ(compareFoldersPathSignature("/S/Capture", std::nullopt, "/S/Capture", "/X"),
              "/S/Capture||/S/Capture|/X");
}

TEST(FolderComparePopoverRulesTest, PanelStartsInTheDeepestSharedFolder) {
    EXPECT_EQ(initialComparePanelDirectory("/Volumes/A/Shoot/Capture", "/Volumes/A/Shoot/Output"),
              "/Volumes/A/Shoot");
    // Both paths end in "Shoot", but the common part is counted from the root, where "Users" and
    // "Volumes" already differ.
    EXPECT_EQ(initialComparePanelDirectory("/Users/studio/Shoot", "/Volumes/B/Shoot"), "/");
    EXPECT_EQ(initialComparePanelDirectory("/S/Capture", "/S/Capture"), "/S/Capture");
    EXPECT_EQ(initialComparePanelDirectory(std::nullopt, "/B"), "/B");
    EXPECT_EQ(initialComparePanelDirectory("/A", std::nullopt), "/A");
    EXPECT_EQ(initialComparePanelDirectory(std::nullopt, std::nullopt), std::nullopt);
}

TEST(FolderComparePopoverRulesTest, ColumnAndWindowHeightsFollowTheScreen) {
    EXPECT_EQ(compareColumnsHeight(700, true), 440);
    EXPECT_EQ(compareColumnsHeight(700, false), 282);
    EXPECT_EQ(compareColumnsHeight(std::nullopt, true), 500);
    EXPECT_EQ(compareColumnsHeight(400, true), 300);
    EXPECT_EQ(compareColumnsHeight(2000, true), 520);
    // The height comes out 48 less than the screen's 600. The same cut at 400 would leave 352, but
    // the result is 430, which the empty size gets as well.
    EXPECT_EQ(fittedComparePopoverSize({900, 900}, 600), (PopoverSize{1094, 552}));
    EXPECT_EQ(fittedComparePopoverSize({1200, 900}, 400), (PopoverSize{1200, 430}));
    EXPECT_EQ(fittedComparePopoverSize({0, 0}, std::nullopt), (PopoverSize{1094, 430}));
}

TEST(FolderComparePopoverRulesTest, ClicksInThePopoverOrAnotherWindowKeepItOpen) {
    // All three hold 0, so only their addresses tell the windows apart. The arguments are the
    // clicked window, the popover and the strip.
    int popover = 0;
    int strip = 0;
    int preferences = 0;
    EXPECT_TRUE(compareClickKeepsPopoverOpen(&popover, &popover, &strip));
    EXPECT_TRUE(compareClickKeepsPopoverOpen(&preferences, &popover, &strip));
    EXPECT_FALSE(compareClickKeepsPopoverOpen(&strip, &popover, &strip));
    EXPECT_FALSE(compareClickKeepsPopoverOpen(nullptr, &popover, &strip));
    EXPECT_FALSE(compareClickKeepsPopoverOpen(&preferences, nullptr, &strip));
    EXPECT_FALSE(compareClickKeepsPopoverOpen(&preferences, &popover, nullptr));
}

TEST(FolderComparePopoverRulesTest, ColumnCaptions) {
    text::LocaleScope locale("en_US");
    EXPECT_EQ(compareFolderDisplayName(std::nullopt), "No folder");
    EXPECT_EQ(compareFolderDisplayName("/Volumes/Shoot/Capture/"), "Capture");
    EXPECT_EQ(compareFolderDisplayName("/"), "/");
    EXPECT_EQ(compareFolderCountText(4, 9), "Folders 4 / 9");
    EXPECT_EQ(compareFolderCountText(9, 9), "Folders 9");
    EXPECT_EQ(compareFolderCountText(1234, 1234), "Folders 1,234");
    EXPECT_EQ(compareSizeText(std::nullopt), "Size \u2014");
    EXPECT_EQ(compareFileCountText(std::nullopt), "Files 0");
    FolderCount count;
    // The units are decimal: 1,500,000 bytes are 1.5 MB, where steps of 1,024 would give about
    // 1.4.
    count.byteCount = 1'500'000;
    count.fileCount = 12;
    EXPECT_EQ(compareSizeText(count), "Size 1.5 MB");
    EXPECT_EQ(compareFileCountText(count), "Files 12");
}

}  // namespace
}  // namespace lumora
