/*
 * Checks a filter that picks images by star rating and color tag: how it is edited and normalized,
 * how it is described, which images it matches and how it is stored. Mode any accepts several
 * choices and a match on either kind, while mode all holds one choice of each kind and needs every
 * chosen kind to match. A rating may carry a comparison, kept in a separate map, so it can outlast
 * the choice of that rating. Matching runs over an inventory and returns paths, and its tests
 * share one constant inventory through a fixture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "model/SelectFilter.h"
#include "model/SelectFilterInventory.h"
#include "model/StoredJson.h"

namespace lumora {
namespace {

using enum RatingFilterComparison;

// Assigns the fields directly, so tests can hold values that the editing methods would refuse or
// normalization would drop.
SelectFilter filterOf(SelectFilterMode mode, std::set<int> ratings, std::set<int> colorTags,
                      std::map<int, RatingFilterComparison> comparisons = {}) {
    SelectFilter filter;
    filter.mode = mode;
    filter.ratings = std::move(ratings);
    filter.colorTags = std::move(colorTags);
    filter.ratingComparisons = std::move(comparisons);
    return filter;
}

TEST(SelectFilter, NormalizeDropsOutOfRangeValues) {
    // Rating 7, rating -1 and color tag 9 are out of range. A comparison at 0 is dropped as well,
    // although 0 can itself be chosen to find unrated images.
    auto filter = filterOf(SelectFilterMode::any, {7, 3, -1}, {9, 2},
                           {{0, atLeast}, {2, atMost}, {6, atMost}});
    filter.normalize();
    EXPECT_EQ(filter.ratings, (std::set<int>{3}));
    EXPECT_EQ(filter.colorTags, (std::set<int>{2}));
    EXPECT_EQ(filter.ratingComparisons, (std::map<int, RatingFilterComparison>{{2, atMost}}));
}

TEST(SelectFilter, NormalizeInModeAllKeepsHighestRatingAndLowestColorTag) {
    // The two kinds resolve differently: ratings 2 and 4 leave 4, while color tags 3 and 5 leave
    // 3.
    auto filter = filterOf(SelectFilterMode::all, {2, 4}, {3, 5});
    filter.normalize();
    EXPECT_EQ(filter.ratings, (std::set<int>{4}));
    EXPECT_EQ(filter.colorTags, (std::set<int>{3}));
}

TEST(SelectFilter, SetRatingComparisonChoosesTheRating) {
    auto filter = filterOf(SelectFilterMode::any, {2}, {});
    const auto before = filter;
    // Comparisons exist for ratings 1 to 5, so 0 and 6 must leave the whole filter untouched.
    filter.setRatingComparison(atLeast, 0);
    filter.setRatingComparison(atLeast, 6);
    EXPECT_EQ(filter, before);

    // In mode any the rating joins those already chosen. In mode all, further down, it replaces
    // both of them.
    filter.setRatingComparison(atMost, 4);
    EXPECT_EQ(filter.ratings, (std::set<int>{2, 4}));
    EXPECT_EQ(filter.ratingComparisons, (std::map<int, RatingFilterComparison>{{4, atMost}}));

    filter.mode = SelectFilterMode::all;
    filter.setRatingComparison(atLeast, 3);
    EXPECT_EQ(filter.ratings, (std::set<int>{3}));
    filter.setRatingComparison(equal, 3);
    EXPECT_EQ(filter.ratings, (std::set<int>{3})) << "setting a comparison never unchooses";
}

TEST(SelectFilter, TogglesReplaceInModeAllAndAddInModeAny) {
    // Toggling 3 replaces 5, and toggling it again leaves no rating chosen. Neither step touches
    // the comparison stored for 3.
    auto filter = filterOf(SelectFilterMode::all, {5}, {1}, {{3, atLeast}});
    filter.toggleRating(3);
    EXPECT_EQ(filter.ratings, (std::set<int>{3}));
    filter.toggleRating(3);
    EXPECT_TRUE(filter.ratings.empty());
    EXPECT_EQ(filter.ratingComparisons.at(3), atLeast) << "toggling keeps the comparison";
    filter.toggleColorTag(4);
    EXPECT_EQ(filter.colorTags, (std::set<int>{4}));

    // Tag 4 is still chosen from mode all, so tag 2 is added beside it, and toggling 4 then
    // removes just that tag.
    filter.mode = SelectFilterMode::any;
    filter.toggleColorTag(2);
    EXPECT_EQ(filter.colorTags, (std::set<int>{2, 4}));
    filter.toggleColorTag(4);
    EXPECT_EQ(filter.colorTags, (std::set<int>{2}));
}

TEST(SelectFilter, Descriptions) {
    struct Case {
        SelectFilter filter;
        const char* expected;
    };
    // The mode comes first, then ratings and then color tags, both in ascending order. A
    // comparison adds a sign to its own rating, and equal adds none. The filters are described
    // without being normalized, so numbers without a color name, such as 0 and 9, appear as "Tag
    // 0" and "Tag 9".
    for (const auto& c : std::vector<Case>{
             {SelectFilter::default_(), "No filter"},
             {filterOf(SelectFilterMode::any, {5}, {}), "Any / 5 star"},
             {filterOf(SelectFilterMode::all, {4}, {1}, {{4, atLeast}}),
              "All / \u22654 star / Red tag"},
             {filterOf(SelectFilterMode::any, {0, 2}, {5, 7}, {{2, atMost}}),
              "Any / 0 star / \u22642 star / Blue tag / Purple tag"},
             {filterOf(SelectFilterMode::any, {3}, {0, 2, 3, 4, 6, 9}, {{3, equal}}),
              "Any / 3 star / Tag 0 tag / Orange tag / Yellow tag / Green tag / Pink tag / "
              "Tag 9 tag"},
         }) {
        EXPECT_EQ(c.filter.filterDescription(), c.expected);
    }
}

// The paths are deliberately out of order and b.IIQ is listed twice, so each expected list also
// shows that results are sorted and distinct.
class SelectFilterMatching : public ::testing::Test {
protected:
    // Capture images sit below /S/Capture; the rest of the session beside it.
    const SelectFilterInventory inventory{{{"/S/Capture/b.IIQ", 3, 1},
                                           {"/S/Capture/a.IIQ", 0, 0},
                                           {"/S/Capture/c.IIQ", 1, 6},
                                           {"/S/Capture/d.IIQ", 5, 0},
                                           {"/S/Selects/e.IIQ", 2, 1},
                                           {"/S/Capture/b.IIQ", 3, 1}},
                                          "/S/Capture"};

    // The scope is an argument of its own; the one stored in the filter is not consulted here.
    std::vector<std::string> matching(const SelectFilter& filter,
                                      SelectFilterScope scope = SelectFilterScope::session) {
        return filter.matchingImages(inventory, scope);
    }
};

TEST_F(SelectFilterMatching, RatingComparisons) {
    using Paths = std::vector<std::string>;
    // Ratings 3, 1 and 2 pass, and the image rated 0 does not.
    EXPECT_EQ(matching(filterOf(SelectFilterMode::any, {3}, {}, {{3, atMost}})),
              (Paths{"/S/Capture/b.IIQ", "/S/Capture/c.IIQ", "/S/Selects/e.IIQ"}))
        << "at most 3 leaves out unrated images";
    EXPECT_EQ(matching(filterOf(SelectFilterMode::any, {0}, {})), (Paths{"/S/Capture/a.IIQ"}));
    EXPECT_EQ(matching(filterOf(SelectFilterMode::any, {3}, {}, {{3, atLeast}})),
              (Paths{"/S/Capture/b.IIQ", "/S/Capture/d.IIQ"}));
    EXPECT_EQ(matching(filterOf(SelectFilterMode::any, {3}, {})), (Paths{"/S/Capture/b.IIQ"}));
    // A rating outside the range matches nothing.
    EXPECT_EQ(matching(filterOf(SelectFilterMode::any, {-1}, {})), Paths{});
}

TEST_F(SelectFilterMatching, ModesCombineRatingAndColorTests) {
    using Paths = std::vector<std::string>;
    // The first image matches by its color tag and the second by its rating.
    EXPECT_EQ(matching(filterOf(SelectFilterMode::any, {5}, {6})),
              (Paths{"/S/Capture/c.IIQ", "/S/Capture/d.IIQ"}));
    // The image c.IIQ passes the rating test with 1 but has color tag 6, so mode all leaves it
    // out.
    EXPECT_EQ(matching(filterOf(SelectFilterMode::all, {3}, {1}, {{3, atMost}})),
              (Paths{"/S/Capture/b.IIQ", "/S/Selects/e.IIQ"}));
    EXPECT_EQ(matching(filterOf(SelectFilterMode::all, {}, {1})),
              (Paths{"/S/Capture/b.IIQ", "/S/Selects/e.IIQ"}))
        << "an unchosen kind is left out in mode all, whatever the rating";
    EXPECT_EQ(matching(SelectFilter::default_()), Paths{}) << "an empty filter selects nothing";
}

TEST_F(SelectFilterMatching, ScopeArgumentChoosesTheCandidatesAndPathsAreDistinctAndSorted) {
    auto filter = filterOf(SelectFilterMode::any, {}, {1});
    // The stored scope is set against the argument on purpose. If the stored one were used, the
    // image in Selects, which also has tag 1, would appear.
    filter.scope = SelectFilterScope::session;
    EXPECT_EQ(matching(filter, SelectFilterScope::captureFolder),
              (std::vector<std::string>{"/S/Capture/b.IIQ"}));

    // Both spellings of the accented folder name the same path, so one result remains, here in the
    // spelling listed first. No capture folder is needed when the whole session is searched.
    const SelectFilterInventory spelledTwice{
        {{"/S/Caf\u00e9/z.IIQ", 1, 0}, {"/S/Cafe\u0301/z.IIQ", 1, 0}, {"/S/A.IIQ", 1, 0}},
        std::nullopt};
    EXPECT_EQ(filterOf(SelectFilterMode::any, {1}, {})
                  .matchingImages(spelledTwice, SelectFilterScope::session),
              (std::vector<std::string>{"/S/A.IIQ", "/S/Caf\u00e9/z.IIQ"}));
}

TEST(SelectFilter, JsonWritesEveryKeyAndReadsMissingKeysAsDefaults) {
    const auto filter = filterOf(SelectFilterMode::any, {4, 1}, {2}, {{4, atLeast}});
    const Json json = filter;
    // Sets are written in ascending order, and the rating that owns a comparison becomes a text
    // key.
    EXPECT_EQ(json, Json::parse(R"({"scope":"session","mode":"any","ratings":[1,4],
        "colorTags":[2],"ratingComparisons":{"4":"atLeast"}})"));
    EXPECT_EQ(decodeStored<SelectFilter>(json.dump()), filter);
    EXPECT_EQ(decodeStored<SelectFilter>(Json::object().dump()), SelectFilter::default_());
    // Comparing the encoded text as well shows that a filter read from an empty object is stored
    // exactly like a default one.
    EXPECT_EQ(encodeStoredValue(SelectFilter::default_()),
              encodeStoredValue(*decodeStored<SelectFilter>("{}")));
}

TEST(SelectFilter, DecodingNormalizesAndRejectsBadValues) {
    // Decoding normalizes for mode all: 9 is out of range and 4 beats 2, color tag 3 beats 5, and
    // the comparison at 0 is dropped. The missing scope falls back to the session.
    const auto decoded = decodeStored<SelectFilter>(
        R"({"mode":"all","ratings":[2,4,9],"colorTags":[5,3],"ratingComparisons":{"0":"atMost"}})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->scope, SelectFilterScope::session);
    EXPECT_EQ(decoded->ratings, (std::set<int>{4}));
    EXPECT_EQ(decoded->colorTags, (std::set<int>{3}));
    EXPECT_TRUE(decoded->ratingComparisons.empty());

    // Unlike numbers out of range, which are dropped, unknown names and wrong JSON types reject
    // the whole filter.
    for (const char* bad : {R"({"scope":"everything"})", R"({"mode":"some"})", R"({"ratings":"4"})",
                            R"({"ratingComparisons":{"4":"above"}})", R"({"colorTags":{"a":1}})"}) {
        EXPECT_FALSE(decodeStored<SelectFilter>(bad)) << bad;
    }
}

TEST(SelectFilter, ModeExplanationsAndColorNames) {
    EXPECT_EQ(selectFilterModeExplanation(SelectFilterMode::any),
              "Include images that match any selected rating or any selected color tag.");
    EXPECT_EQ(selectFilterModeExplanation(SelectFilterMode::all),
              "Include images that match a selected rating and a selected color tag. If only "
              "one filter type is selected, that filter is used by itself.");
    EXPECT_EQ(colorTagName(1), "Red");
    EXPECT_EQ(colorTagName(7), "Purple");
    // Names end at 7, so a higher number falls back to a generic label.
    EXPECT_EQ(colorTagName(8), "Tag 8");
}

}  // namespace
}  // namespace lumora
