/*
 * Checks the rules that lay out the session region: which section shows on appearing, the tile and
 * panel sizes, the format rows reserved and the size badge text. The cases call free functions
 * directly, so they need no window; the count and badge tests hand them folder summaries built
 * through withFormats.
 */
#include <gtest/gtest.h>

#include "ui/SessionRegionLayout.h"

namespace lumora {
namespace {

FolderCount withFormats(std::map<std::string, int> formats, std::int64_t bytes = 0) {
    FolderCount count;
    count.extensionCounts = std::move(formats);
    count.byteCount = bytes;
    return count;
}

TEST(SessionRegionLayout, SectionsInTitleOrderWithTheirHelp) {
    ASSERT_EQ(macSessionSections.size(), 3u);
    EXPECT_EQ(sessionSectionTitle(macSessionSections[0]), "Folder");
    EXPECT_EQ(sessionSectionTitle(macSessionSections[1]), "Compare");
    EXPECT_EQ(sessionSectionTitle(macSessionSections[2]), "References");
    EXPECT_EQ(sessionSectionHelp(MacSessionSection::references),
              "Show reference files for the current scope.");
}

// With no remembered section, the stored panel alone decides. Moodboard, shot list and call sheet
// have no section of their own and land in references.
TEST(SessionRegionLayout, FirstComesOnScreenInTheStoredPanelNeverInCompare) {
    const std::pair<SessionPanel, MacSessionSection> cases[] = {
        {SessionPanel::folders, MacSessionSection::folders},
        {SessionPanel::references, MacSessionSection::references},
        {SessionPanel::moodboard, MacSessionSection::references},
        {SessionPanel::shotList, MacSessionSection::references},
        {SessionPanel::callSheet, MacSessionSection::references},
    };
    for (const auto& [stored, shown] : cases) {
        EXPECT_EQ(sessionSectionOnAppear(stored), shown) << toRawValue(stored);
    }
}

// The remembered section holds only while the stored panel equals the one noted on leaving; once
// they differ, the section is derived afresh from the stored panel.
TEST(SessionRegionLayout, ComesBackInTheSectionItWasLeftInUnlessTheStoredPanelChanged) {
    struct Case {
        MacSessionSection leftIn;
        SessionPanel storedWhenLeft;
        SessionPanel storedNow;
        MacSessionSection shown;
    };
    const Case cases[] = {
        {MacSessionSection::compare, SessionPanel::references, SessionPanel::references,
         MacSessionSection::compare},
        {MacSessionSection::compare, SessionPanel::folders, SessionPanel::folders,
         MacSessionSection::compare},
        {MacSessionSection::references, SessionPanel::moodboard, SessionPanel::moodboard,
         MacSessionSection::references},
        // Chosen elsewhere (the sidebar) meanwhile: the latest choice wins.
        {MacSessionSection::compare, SessionPanel::folders, SessionPanel::references,
         MacSessionSection::references},
        {MacSessionSection::references, SessionPanel::references, SessionPanel::folders,
         MacSessionSection::folders},
    };
    for (const auto& [leftIn, storedWhenLeft, storedNow, shown] : cases) {
        EXPECT_EQ(sessionSectionOnAppear(storedNow, SessionSectionLeft{leftIn, storedWhenLeft}),
                  shown)
            << sessionSectionTitle(leftIn) << " " << toRawValue(storedWhenLeft) << " -> "
            << toRawValue(storedNow);
    }
}

TEST(SessionRegionLayout, ThreeTilesAndTwoGapsFillTheRegionInsideItsPadding) {
    // Padding counts on both sides and each gap is 8: 442 - 2*3 - 2*8 = 420 gives tiles of 140. At
    // 10 wide the remainder is negative, so the width stops at zero.
    EXPECT_DOUBLE_EQ(sessionTileWidth(442, 3), (442.0 - 22) / 3);
    EXPECT_DOUBLE_EQ(sessionTileWidth(100, 10), 64.0 / 3);
    EXPECT_DOUBLE_EQ(sessionTileWidth(10, 3), 0);
}

TEST(SessionRegionLayout, APanelTakesWhatTheTitleRowLeavesDownToTheBottomEdge) {
    // The title row takes 24, so 66 leaves 42; a region of 20 is shorter than that row and gives
    // zero, not -4.
    EXPECT_DOUBLE_EQ(sessionPanelHeight(66), 42) << "the strip's region";
    EXPECT_DOUBLE_EQ(sessionPanelHeight(100), 76);
    EXPECT_DOUBLE_EQ(sessionPanelHeight(20), 0);
}

TEST(SessionRegionLayout, TilesReserveTheLargerNumberOfCountedFormats) {
    SessionFolderSummary summary;
    EXPECT_EQ(formatSizingRowCount(summary), 0);
    summary.capture = withFormats({{"IIQ", 3}, {"JPG", 1}});
    summary.output = withFormats({{"JPG", 1}, {"TIF", 2}, {"PNG", 4}, {"PSD", 1}, {"DNG", 9}});
    EXPECT_EQ(formatSizingRowCount(summary), 5);
    // Only one output format now has a count above zero, so the capture's two, still set from
    // above, decide. Counting zeros would give 3, counting the selects 4.
    summary.output = withFormats({{"JPG", 0}, {"TIF", 0}, {"PNG", 1}});
    summary.selects = withFormats({{"A", 1}, {"B", 1}, {"C", 1}, {"D", 1}});
    EXPECT_EQ(formatSizingRowCount(summary), 2) << "zero counts and the selects do not count";
}

TEST(SessionRegionLayout, SizeBadgeInDecimalGigabytesWithoutTheSelects) {
    struct Case {
        std::optional<std::int64_t> sessionBytes;
        std::int64_t capture;
        std::int64_t selects;
        std::int64_t output;
        std::string text;
    };
    // A session total, when present, replaces the folder sum even if it is 0, as the last case
    // shows. Without it capture and output add up: 1.5 + 0.25 = 1.75, leaving out 9 GB of selects.
    // A negative total reads as zero.
    const Case cases[] = {
        {std::nullopt, 0, 0, 0, "0.00 GB"},
        {999'999'999, 0, 0, 0, "1.00 GB"},
        {std::nullopt, 1'500'000'000, 9'000'000'000, 250'000'000, "1.75 GB"},
        {12'345'678'901, 1, 1, 1, "12.35 GB"},
        {-5, 0, 0, 0, "0.00 GB"},
        {0, 4'000'000'000, 0, 0, "0.00 GB"},
    };
    for (const auto& c : cases) {
        SessionFolderSummary summary;
        summary.sessionByteCount = c.sessionBytes;
        summary.capture = withFormats({}, c.capture);
        summary.selects = withFormats({}, c.selects);
        summary.output = withFormats({}, c.output);
        EXPECT_EQ(sessionSizeBadgeText(summary), c.text);
    }
}

}  // namespace
}  // namespace lumora
