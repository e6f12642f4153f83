#pragma once

#include <optional>

#include "model/FolderCount.h"
#include "model/SelectFilter.h"
#include "model/SelectFilterInventory.h"

// The select filter popover's draft: every edit goes through here and leaves the draft
// normalised; Apply is offered only while the draft differs from the stored filter.
namespace lumora {

class SelectFilterDraft {
public:
    // Starts as a normalised copy of the stored filter.
    explicit SelectFilterDraft(SelectFilter stored);

    const SelectFilter& filter() const { return draft_; }

    void setScope(SelectFilterScope scope);
    void setMode(SelectFilterMode mode);
    void toggleRating(int rating);
    void setRatingComparison(RatingFilterComparison comparison, int rating);
    void toggleColorTag(int colorTag);
    // An empty filter in mode `any` that keeps the draft's scope.
    void clear();

    // The draft differs from the stored filter, both normalised.
    bool isApplyEnabled(SelectFilter stored) const;

    // The rating's comparison as the buttons show it: `equal` when none is stored.
    RatingFilterComparison comparison(int rating) const;

private:
    void edited();

    SelectFilter draft_;
};

// The counts the rows show follow the draft's scope: the inventory's session or capture
// metadata, or nothing without an inventory.
const FolderCount& selectFilterDraftMetadataCount(
    const std::optional<SelectFilterInventory>& inventory, SelectFilterScope scope);
// A rating row's count under the draft's comparisons; a colour-tag row's count.
int selectFilterRatingRowCount(const FolderCount& count, const SelectFilter& draft, int rating);
int selectFilterColorTagRowCount(const FolderCount& count, int colorTag);

}  // namespace lumora
