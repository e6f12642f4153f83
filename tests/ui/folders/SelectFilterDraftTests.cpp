/*
 * Checks the editable copy of a select filter and the counts displayed beside its choices. A draft
 * starts from a stored filter, takes edits, and compares itself with whichever stored filter it is
 * handed to decide whether Apply is offered. The count helpers pick the metadata for the draft's
 * scope first, then count the files that a row's comparison would match.
 */
#include <gtest/gtest.h>

#include "ui/folders/SelectFilterDraft.h"

namespace lumora {
namespace {

TEST(SelectFilterDraftTest, ApplyIsOfferedOnlyWhileTheDraftDiffersFromTheStoredFilter) {
    SelectFilter stored;
    stored.ratings = {3};
    SelectFilterDraft draft(stored);
    EXPECT_FALSE(draft.isApplyEnabled(stored));
    draft.toggleRating(4);
    EXPECT_TRUE(draft.isApplyEnabled(stored));
    // The second toggle takes 4 out again and leaves {3}. Apply depends on comparing values, not
    // on whether an edit took place.
    draft.toggleRating(4);
    EXPECT_FALSE(draft.isApplyEnabled(stored)) << "edited back";
    draft.setScope(SelectFilterScope::captureFolder);
    EXPECT_TRUE(draft.isApplyEnabled(stored));
}

TEST(SelectFilterDraftTest, ComparisonsSelectTheirRatingAndMatchAllKeepsOneRating) {
    SelectFilterDraft draft(SelectFilter{});
    draft.toggleRating(2);
    // Setting a comparison also selects its rating, so 3 joins 2. Rating 2 has no comparison of
    // its own and reads as equal.
    draft.setRatingComparison(RatingFilterComparison::atLeast, 3);
    EXPECT_EQ(draft.filter().ratings, (std::set<int>{2, 3}));
    EXPECT_EQ(draft.comparison(3), RatingFilterComparison::atLeast);
    EXPECT_EQ(draft.comparison(2), RatingFilterComparison::equal);
    // Match All has room for one rating, so {2, 3} shrinks to {3}. After that, choosing a
    // comparison for 1 replaces 3 where mode any would have added to it.
    draft.setMode(SelectFilterMode::all);
    EXPECT_EQ(draft.filter().ratings, (std::set<int>{3}));
    draft.setRatingComparison(RatingFilterComparison::atMost, 1);
    EXPECT_EQ(draft.filter().ratings, (std::set<int>{1})) << "the only rating in mode all";
}

TEST(SelectFilterDraftTest, ClearKeepsTheScopeOnly) {
    SelectFilter stored;
    stored.scope = SelectFilterScope::session;
    stored.mode = SelectFilterMode::all;
    stored.ratings = {4};
    stored.colorTags = {2};
    SelectFilterDraft draft(stored);
    draft.clear();
    EXPECT_EQ(draft.filter().scope, SelectFilterScope::session);
    EXPECT_EQ(draft.filter().mode, SelectFilterMode::any);
    EXPECT_TRUE(draft.filter().ratings.empty());
    EXPECT_TRUE(draft.filter().colorTags.empty());
    // The cleared draft still differs from the stored filter by its mode, rating and tag, so
    // clearing is itself a change that can be applied.
    EXPECT_TRUE(draft.isApplyEnabled(stored));
    EXPECT_FALSE(draft.isApplyEnabled(SelectFilter{})) << "already empty with that scope";
}

TEST(SelectFilterDraftTest, CountsFollowTheDraftsScopeAndComparisons) {
    // Compares addresses: without an inventory the helper hands back the shared empty count
    // itself, not an equal copy.
    EXPECT_EQ(&selectFilterDraftMetadataCount(std::nullopt, SelectFilterScope::session),
              &FolderCount::empty());
    // An entry gives path, rating and colour tag. The last argument is the capture folder, so only
    // a.CR3 and b.CR3 count in that scope.
    SelectFilterInventory inventory({{"/S/Capture/a.CR3", 3, 1},
                                     {"/S/Capture/b.CR3", 4, 0},
                                     {"/S/Output/c.JPG", 5, 1},
                                     {"/S/Output/d.JPG", 0, 0},
                                     {"/S/Output/e.JPG", 1, 0},
                                     {"/S/Output/f.JPG", 2, 0}},
                                    std::string("/S/Capture"));
    // The helper returns a reference, so the optional needs a name and must outlive both counts.
    // Passing the inventory directly would make a temporary optional that is gone after the call.
    const std::optional<SelectFilterInventory> held = inventory;
    const auto& session = selectFilterDraftMetadataCount(held, SelectFilterScope::session);
    const auto& capture = selectFilterDraftMetadataCount(held, SelectFilterScope::captureFolder);
    SelectFilter draft;
    draft.ratingComparisons = {{3, RatingFilterComparison::atLeast}};
    // At least 3 matches the ratings 3, 4 and 5, one file each.
    EXPECT_EQ(selectFilterRatingRowCount(session, draft, 3), 3);
    draft.ratingComparisons = {{3, RatingFilterComparison::atMost}};
    EXPECT_EQ(selectFilterRatingRowCount(session, draft, 3), 3) << "1, 2 and 3, never unrated";
    EXPECT_EQ(selectFilterRatingRowCount(session, draft, 0), 1);
    // Of the two capture files only a.CR3, rated 3, is at most 3; b.CR3 has 4.
    EXPECT_EQ(selectFilterRatingRowCount(capture, draft, 3), 1);
    EXPECT_EQ(selectFilterColorTagRowCount(session, 1), 2);
    EXPECT_EQ(selectFilterColorTagRowCount(capture, 1), 1);
    EXPECT_EQ(selectFilterColorTagRowCount(capture, 7), 0);
}

}  // namespace
}  // namespace lumora
