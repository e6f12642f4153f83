#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/JsonFwd.h"

namespace lumora {

struct SelectFilterInventory;

// Which images the select counts cover.
enum class SelectFilterScope { captureFolder, session };
LUMORA_RAW_VALUE_ENUM(SelectFilterScope, {{SelectFilterScope::captureFolder, "captureFolder"},
                                          {SelectFilterScope::session, "session"}})

// `any`: a chosen rating or a chosen colour tag is enough; `all`: both kinds must match
// (a kind with nothing chosen is left out).
enum class SelectFilterMode { any, all };
LUMORA_RAW_VALUE_ENUM(SelectFilterMode,
                      {{SelectFilterMode::any, "any"}, {SelectFilterMode::all, "all"}})

// How an image's rating is held against a chosen rating.
enum class RatingFilterComparison { atMost, equal, atLeast };
LUMORA_RAW_VALUE_ENUM(RatingFilterComparison, {{RatingFilterComparison::atMost, "atMost"},
                                               {RatingFilterComparison::equal, "equal"},
                                               {RatingFilterComparison::atLeast, "atLeast"}})

// The select filter editor's explanation of a mode.
std::string_view selectFilterModeExplanation(SelectFilterMode mode);

// Capture One's colour-tag names: "Red" for 1 through "Purple" for 7, "Tag <n>" otherwise.
std::string colorTagName(int colorTag);

// Which images count as selects. Ratings are 0 (unrated) to 5; colour tags are Capture One's
// numbers 0 to 7.
struct SelectFilter {
    SelectFilterScope scope = SelectFilterScope::session;
    SelectFilterMode mode = SelectFilterMode::any;
    std::set<int> ratings;
    std::set<int> colorTags;
    // A chosen rating without an entry compares with `equal`.
    std::map<int, RatingFilterComparison> ratingComparisons;

    // Whole session, mode any, nothing chosen. `default` is a C++ keyword.
    static const SelectFilter& default_();

    // Keeps ratings 0 to 5, colour tags 0 to 7 and comparisons of ratings 1 to 5; in mode
    // `all` keeps only the highest rating and the lowest colour tag.
    void normalize();
    // The editing operations below do not normalise; callers do before they apply or store.
    // Records the comparison of a rating 1 to 5 and chooses the rating.
    void setRatingComparison(RatingFilterComparison comparison, int rating);
    void toggleRating(int rating);
    void toggleColorTag(int colorTag);

    // "No filter", or "Any" / "All" with each chosen rating and colour tag, joined by " / ".
    std::string filterDescription() const;
    // "≥4 star", "2 star", "0 star".
    std::string ratingDescription(int rating) const;
    // The distinct paths of the matching images of the inventory's whole session or capture
    // folder (the scope argument decides, not the filter's own), in ascending text order.
    std::vector<std::string> matchingImages(const SelectFilterInventory& inventory,
                                            SelectFilterScope scope) const;

    bool operator==(const SelectFilter&) const = default;
};

// All five keys are written; each may be missing when read. The read filter is normalised.
void to_json(Json& json, const SelectFilter& filter);
void from_json(const Json& json, SelectFilter& filter);

}  // namespace lumora
