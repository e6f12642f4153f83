/*
 * Checks how file counts are ordered, written as text, tallied by rating and combined with another
 * count's ratings and color tags. The text tests set the locale through a scope object, since
 * digit grouping depends on it. The remaining tests work on plain values and compare whole counts
 * where nothing should change.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/FolderCount.h"
#include "text/Text.h"

namespace lumora {
namespace {

FolderCount countWithExtensions(std::map<std::string, int> extensionCounts,
                                std::string formatLabel = {}) {
    FolderCount count;
    count.extensionCounts = std::move(extensionCounts);
    count.formatLabel = std::move(formatLabel);
    return count;
}

TEST(FolderCount, RawFormatsComeFirstInTheirFixedOrder) {
    using Pairs = std::vector<std::pair<std::string, int>>;
    EXPECT_EQ(countWithExtensions({{"PNG", 1}, {"JPG", 1}, {"NEF", 2}}).sortedExtensionCounts(),
              (Pairs{{"NEF", 2}, {"JPG", 1}, {"PNG", 1}}));
    // Position depends on the format, not on the count or the alphabet: CRW, CR3, 3FR and EIP
    // lead, TIF precedes PSD, and XMP comes last despite having the highest count.
    EXPECT_EQ(
        countWithExtensions(
            {{"PSD", 1}, {"XMP", 9}, {"CR3", 1}, {"TIF", 4}, {"CRW", 2}, {"3FR", 1}, {"EIP", 1}})
            .sortedExtensionCounts(),
        (Pairs{
            {"CRW", 2}, {"CR3", 1}, {"3FR", 1}, {"EIP", 1}, {"TIF", 4}, {"PSD", 1}, {"XMP", 9}}));
}

TEST(FolderCount, FormatTextsGroupCountsForTheLocale) {
    const auto count = countWithExtensions({{"JPG", 4}, {"IIQ", 1200}, {"TIF", 3}, {"XMP", 2}});
    {
        // The inner block ends this scope before the German one starts, so the two do not overlap.
        text::LocaleScope english("en_US");
        EXPECT_EQ(count.formatBreakdownLines(), "1,200 IIQ\n3 TIF\n4 JPG\n2 XMP");
        EXPECT_EQ(count.formatBreakdownInline(),
                  "1,200 IIQ \u00b7 3 TIF \u00b7 4 JPG \u00b7 2 XMP");
        // The image breakdown leaves out XMP, which the two general breakdowns include.
        EXPECT_EQ(count.imageFormatBreakdown(), "1,200 IIQ \u00b7 3 TIF \u00b7 4 JPG");
    }
    text::LocaleScope german("de_DE");
    EXPECT_EQ(count.formatBreakdownLines(), "1.200 IIQ\n3 TIF\n4 JPG\n2 XMP");
}

TEST(FolderCount, FormatTextsWithoutImagesOrExtensions) {
    EXPECT_EQ(countWithExtensions({{"XMP", 2}}).formatBreakdownInline(), "2 XMP");
    EXPECT_EQ(countWithExtensions({{"XMP", 2}}).imageFormatBreakdown(), "0");

    // Without extensions the multi-line form falls back to the label after a zero, while both
    // inline forms give a bare zero.
    const auto labelled = countWithExtensions({}, "RAW + JPG");
    EXPECT_EQ(labelled.formatBreakdownLines(), "0 RAW + JPG");
    EXPECT_EQ(labelled.formatBreakdownInline(), "0");
    EXPECT_EQ(labelled.imageFormatBreakdown(), "0");
    EXPECT_EQ(FolderCount::empty().formatBreakdownLines(), "0");
}

TEST(FolderCount, RatingMatchCountFollowsTheComparison) {
    using enum RatingFilterComparison;
    // At least 4 gives 5 + 1 = 6. At most 4 gives 3 + 5 = 8, because the 10 unrated images are
    // left out. Rating 0 with at least still gives 10, not the full 19. A comparison stored for 4
    // has no effect on a query for 2, and a rating without a tally gives 0.
    const std::map<int, int> ratings{{0, 10}, {2, 3}, {4, 5}, {5, 1}};
    struct Case {
        int rating;
        std::map<int, RatingFilterComparison> comparisons;
        int expected;
    };
    for (const auto& c : std::vector<Case>{{0, {}, 10},
                                           {0, {{0, atLeast}}, 10},
                                           {4, {{4, atLeast}}, 6},
                                           {2, {}, 3},
                                           {2, {{4, atMost}}, 3},
                                           {4, {{4, atMost}}, 8},
                                           {3, {}, 0},
                                           {-1, {}, 0}}) {
        EXPECT_EQ(FolderCount::ratingMatchCount(ratings, c.rating, c.comparisons), c.expected)
            << c.rating;
    }
    FolderCount count;
    count.ratingCounts = ratings;
    EXPECT_EQ(count.ratingMatchCount(5, {{5, equal}}), 1);
}

TEST(FolderCount, MergingSelectMetadataNeedsEqualNonZeroImageCountsAndTallies) {
    FolderCount own;
    own.imageCount = 12;
    own.byteCount = 99;
    own.ratingCounts = {{0, 12}};
    FolderCount other;
    other.imageCount = 12;
    other.ratingCounts = {{3, 2}, {0, 10}};
    other.colorTagCounts = {{1, 2}};

    // Both tallies are taken from the other count, while the byte count stays the receiver's own.
    const auto merged = own.mergingSelectMetadata(other);
    EXPECT_EQ(merged.ratingCounts, other.ratingCounts);
    EXPECT_EQ(merged.colorTagCounts, other.colorTagCounts);
    EXPECT_EQ(merged.byteCount, 99);

    // Unequal image counts, 12 against 13, suggest different sets of images, so the result is the
    // unchanged receiver.
    auto differentCount = other;
    differentCount.imageCount = 13;
    EXPECT_EQ(own.mergingSelectMetadata(differentCount), own);
    auto noTallies = other;
    noTallies.ratingCounts.clear();
    noTallies.colorTagCounts.clear();
    EXPECT_EQ(own.mergingSelectMetadata(noTallies), own);
    // One kind of tally is enough for the merge to go ahead.
    auto onlyColors = noTallies;
    onlyColors.colorTagCounts = {{2, 12}};
    EXPECT_EQ(own.mergingSelectMetadata(onlyColors).colorTagCounts, onlyColors.colorTagCounts);
    // Two counts of zero are equal, but still do not merge.
    FolderCount none;
    auto otherNone = other;
    otherNone.imageCount = 0;
    EXPECT_EQ(none.mergingSelectMetadata(otherNone), none);
}

}  // namespace
}  // namespace lumora
