/*
 * Keeps an edited copy of the stored filter and normalises it after each change, so that comparing
 * it with the normalised stored filter tells whether there is anything to apply. The free
 * functions pick the counts shown beside the rating and tag rows.
 */
#include "ui/folders/SelectFilterDraft.h"

#include <utility>

namespace lumora {

SelectFilterDraft::SelectFilterDraft(SelectFilter stored) : draft_(std::move(stored)) {
    draft_.normalize();
}

void SelectFilterDraft::edited() {
    draft_.normalize();
}

void SelectFilterDraft::setScope(SelectFilterScope scope) {
    draft_.scope = scope;
    edited();
}

void SelectFilterDraft::setMode(SelectFilterMode mode) {
    draft_.mode = mode;
    edited();
}

void SelectFilterDraft::toggleRating(int rating) {
    draft_.toggleRating(rating);
    edited();
}

void SelectFilterDraft::setRatingComparison(RatingFilterComparison comparison, int rating) {
    draft_.setRatingComparison(comparison, rating);
    edited();
}

void SelectFilterDraft::toggleColorTag(int colorTag) {
    draft_.toggleColorTag(colorTag);
    edited();
}

void SelectFilterDraft::clear() {
    SelectFilter empty;
    empty.scope = draft_.scope;
    empty.mode = SelectFilterMode::any;
    draft_ = std::move(empty);
    edited();
}

bool SelectFilterDraft::isApplyEnabled(SelectFilter stored) const {
    // The filter came in by value, so normalising it leaves the caller's alone. Without this step
    // a difference in form alone could count as an edit.
    stored.normalize();
    return draft_ != stored;
}

RatingFilterComparison SelectFilterDraft::comparison(int rating) const {
    const auto found = draft_.ratingComparisons.find(rating);
    return found == draft_.ratingComparisons.end() ? RatingFilterComparison::equal : found->second;
}

const FolderCount& selectFilterDraftMetadataCount(
    const std::optional<SelectFilterInventory>& inventory, SelectFilterScope scope) {
    // The result refers into the inventory passed in, so it must not be kept longer than that.
    if (!inventory) {
        return FolderCount::empty();
    }
    return scope == SelectFilterScope::session ? inventory->sessionMetadata
                                               : inventory->captureMetadata;
}

int selectFilterRatingRowCount(const FolderCount& count, const SelectFilter& draft, int rating) {
    return count.ratingMatchCount(rating, draft.ratingComparisons);
}

int selectFilterColorTagRowCount(const FolderCount& count, int colorTag) {
    const auto found = count.colorTagCounts.find(colorTag);
    // A tag missing from the counts is one that nothing carries, shown as 0.
    return found == count.colorTagCounts.end() ? 0 : found->second;
}

}  // namespace lumora
