/*
 * Checks how counts of ratings and colour tags become badges, a strip of limited length and full
 * breakdown rows, and how a filter matches them. A summary holds the rating counts first and the
 * tag counts second; badges() orders them and leaves out zero counts, and the strip cuts that list
 * at a limit. The breakdown functions take a count map directly and also list values that have no
 * count.
 */
#include <gtest/gtest.h>

#include "ui/SystemColors.h"
#include "ui/folders/CompareMetadata.h"

namespace lumora {
namespace {

using Kind = CompareMetadataFilter::Kind;

// Drops the counts, so the order of badges can be compared by itself.
std::vector<std::pair<Kind, int>> kindsAndValues(const std::vector<CompareMetadataBadge>& badges) {
    std::vector<std::pair<Kind, int>> list;
    for (const auto& badge : badges) {
        list.emplace_back(badge.kind, badge.value);
    }
    return list;
}

TEST(CompareMetadataTest, BadgesListColourTagsAscendingThenRatingsZeroFirstThenDescending) {
    // Tag 5 has a count of 0 and gives no badge, which leaves two tags followed by three ratings.
    const CompareMetadataSummary summary{{{0, 1}, {3, 2}, {5, 6}}, {{0, 4}, {2, 3}, {5, 0}}};
    const auto badges = summary.badges();
    EXPECT_EQ(kindsAndValues(badges), (std::vector<std::pair<Kind, int>>{{Kind::colorTag, 0},
                                                                         {Kind::colorTag, 2},
                                                                         {Kind::rating, 0},
                                                                         {Kind::rating, 5},
                                                                         {Kind::rating, 3}}));
    // Index 3 is rating 5, after tags 0 and 2 and rating 0; its count in the map is 6.
    EXPECT_EQ(badges[3].count, 6);
    EXPECT_EQ(badges[0].id(), "tag-0");
    EXPECT_EQ(badges[2].id(), "rating-0");

    EXPECT_EQ(kindsAndValues(CompareMetadataSummary{{{1, 1}, {0, 1}, {4, 1}}, {}}.badges()),
              (std::vector<std::pair<Kind, int>>{
                  {Kind::rating, 0}, {Kind::rating, 4}, {Kind::rating, 1}}));
    // Tag 9 has no colour of its own, yet its count still gets a badge, drawn in faint white.
    const CompareMetadataSummary outside{{}, {{9, 2}}};
    ASSERT_EQ(outside.badges().size(), 1u);
    EXPECT_EQ(outside.badges()[0].count, 2);
    EXPECT_EQ(compareTagColor(9), withOpacity(whiteColour, 0.42));
    EXPECT_EQ(compareTagColor(3), withOpacity(systemYellow, 0.92));

    const CompareMetadataSummary zeros{{{0, 0}}, {{2, 0}}};
    EXPECT_FALSE(zeros.hasAnyCounts());
    EXPECT_TRUE(zeros.badges().empty());
}

TEST(CompareMetadataTest, FiltersAreEqualOnlyWithTheSameKindAndValue) {
    // The number alone does not identify a filter: rating 3 and tag 3 are different choices.
    EXPECT_NE(CompareMetadataFilter::rating(3), CompareMetadataFilter::colorTag(3));
    const CompareMetadataBadge badge{Kind::rating, 3, 1};
    EXPECT_TRUE(badge.isActive(CompareMetadataFilter::rating(3)));
    EXPECT_FALSE(badge.isActive(CompareMetadataFilter::colorTag(3)));
    EXPECT_FALSE(badge.isActive(std::nullopt));
}

TEST(CompareMetadataTest, StripShowsTheFirstBadgesAndAnOverflowOnlyForTheRest) {
    // The badges in order are tag 1, tag 4 and rating 0. A limit of 2 leaves the rating over and
    // so shows the overflow; a limit of 3 leaves nothing over.
    const CompareMetadataSummary summary{{{0, 7}}, {{1, 5}, {4, 2}}};
    const auto two = compareBadgeStripContent(summary, 2);
    EXPECT_EQ(kindsAndValues(two.visible),
              (std::vector<std::pair<Kind, int>>{{Kind::colorTag, 1}, {Kind::colorTag, 4}}));
    EXPECT_TRUE(two.showsOverflow);
    EXPECT_FALSE(compareBadgeStripContent(summary, 3).showsOverflow);
    // With a limit of 0 the overflow is all that remains.
    const auto none = compareBadgeStripContent(summary, 0);
    EXPECT_TRUE(none.visible.empty());
    EXPECT_TRUE(none.showsOverflow);
}

TEST(CompareMetadataTest, BreakdownListsEveryRatingAndTagWhateverTheCounts) {
    // The rows stand for ratings 0 to 5, so index and rating are the same. The count for rating 7
    // has no row to go to.
    const auto ratings = starRatingBreakdownRows({{0, 3}, {5, 2}, {7, 9}});
    ASSERT_EQ(ratings.size(), 6u);
    EXPECT_EQ(ratings[0].label, "No rating");
    EXPECT_FALSE(ratings[0].dot);
    EXPECT_EQ(ratings[0].count, 3);
    EXPECT_EQ(ratings[1].label, "1 star");
    EXPECT_EQ(ratings[3].label, "3 stars");
    EXPECT_EQ(ratings[3].count, 0);
    EXPECT_EQ(ratings[5].count, 2);
    EXPECT_TRUE(ratings[0].isActive(CompareMetadataFilter::rating(0)));
    EXPECT_FALSE(ratings[0].isActive(CompareMetadataFilter::colorTag(0)));

    // The rows cover tags 0 to 7. Tag 8 falls outside, so its count of 4 appears nowhere and each
    // row stays at 0.
    const auto tags = colorTagBreakdownRows({{8, 4}});
    ASSERT_EQ(tags.size(), 8u);
    EXPECT_EQ(tags[0].label, "No tag");
    EXPECT_EQ(tags[1].label, "Red");
    for (const auto& row : tags) {
        EXPECT_EQ(row.count, 0) << row.label;
    }
    EXPECT_EQ(starText(3), "\u2605\u2605\u2605");
    EXPECT_EQ(starText(0), "");
}

TEST(CompareMetadataTest, RatingsAndColourTagsReadInWords) {
    // Values out of range are still put into words, such as "7 stars".
    const std::vector<std::pair<int, std::string>> ratings = {
        {0, "No rating"}, {1, "1 star"}, {3, "3 stars"}, {7, "7 stars"}};
    for (const auto& [rating, name] : ratings) {
        EXPECT_EQ(compareRatingName(rating), name);
    }
    // Tag 0 reads "No color" here but "No tag" in the breakdown rows, so the two functions do not
    // share that label.
    const std::vector<std::pair<int, std::string>> tags = {
        {0, "No color"}, {1, "Red"}, {7, "Purple"}, {9, "Color tag 9"}};
    for (const auto& [tag, name] : tags) {
        EXPECT_EQ(compareColorTagName(tag), name);
    }
}

}  // namespace
}  // namespace lumora
