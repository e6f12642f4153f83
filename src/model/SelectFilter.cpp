/*
 * Edits, tidies, describes and applies a choice of star ratings and colour tags that decides which
 * images count as selects. The mode shapes both ends: an edit in mode all replaces the earlier
 * choice of its kind, and matching then asks for both kinds instead of either. Toggles accept any
 * number, so normalize has to follow them before the filter is used; decoding from JSON runs it by
 * itself. matchingImages reads the filter without changing it and returns paths taken from an
 * inventory.
 */
#include "model/SelectFilter.h"

#include <algorithm>
#include <utility>

#include "model/SelectFilterInventory.h"
#include "model/StoredJson.h"
#include "model/detail/RatingMatch.h"
#include "text/Text.h"

namespace lumora {
namespace {

// Both bounds are inclusive: with 0 and 5, the values -1 and 6 go while 0 and 5 stay.
template <typename T>
void keepWithin(std::set<T>& values, T lowest, T highest) {
    std::erase_if(values, [&](T value) { return value < lowest || value > highest; });
}

// With {2, 3} chosen, choosing 4 gives {4} in mode all and {2, 3, 4} in mode any.
void choose(std::set<int>& chosen, int value, SelectFilterMode mode) {
    if (mode == SelectFilterMode::all) {
        chosen = {value};
    } else {
        chosen.insert(value);
    }
}

void toggle(std::set<int>& chosen, int value, SelectFilterMode mode) {
    // erase returns how many values it removed, so 0 means the value was not chosen yet and has to
    // be added. Toggling the only chosen value leaves the set empty, even in mode all.
    if (chosen.erase(value) == 0) {
        choose(chosen, value, mode);
    }
}

}  // namespace

std::string_view selectFilterModeExplanation(SelectFilterMode mode) {
    switch (mode) {
        case SelectFilterMode::all:
            return "Include images that match a selected rating and a selected color tag. If "
                   "only one filter type is selected, that filter is used by itself.";
        case SelectFilterMode::any:
            break;
    }
    // Placed after the switch so that mode any and a value outside the enumeration both get a
    // text.
    return "Include images that match any selected rating or any selected color tag.";
}

std::string colorTagName(int colorTag) {
    static constexpr std::string_view names[] = {"Red",  "Orange", "Yellow", "Green",
                                                 "Blue", "Pink",   "Purple"};
    // Tag 1 reads names[0] and tag 7 reads names[6]. The check keeps other numbers out of the
    // array, so 0 becomes "Tag 0".
    if (colorTag >= 1 && colorTag <= 7) {
        return std::string(names[colorTag - 1]);
    }
    return "Tag " + std::to_string(colorTag);
}

const SelectFilter& SelectFilter::default_() {
    // Built on the first call and shared from then on; callers get a reference to a constant and
    // copy it when they want to edit.
    static const SelectFilter filter = [] {
        SelectFilter empty;
        empty.normalize();
        return empty;
    }();
    return filter;
}

void SelectFilter::normalize() {
    keepWithin(ratings, 0, 5);
    keepWithin(colorTags, 0, 7);
    // Rating 0 is a valid choice but carries no comparison, hence the lower bound of 1 here.
    // Comparisons of ratings that are not chosen at the moment are kept.
    std::erase_if(ratingComparisons,
                  [](const auto& entry) { return entry.first < 1 || entry.first > 5; });
    // A filter edited in mode any can hold several values when it is switched to all. Ratings {2,
    // 4} then become {4}, and colour tags {1, 4} become {1}.
    if (mode == SelectFilterMode::all) {
        // The highest rating but the lowest colour-tag number survive.
        if (ratings.size() > 1) {
            ratings = {*ratings.rbegin()};
        }
        if (colorTags.size() > 1) {
            colorTags = {*colorTags.begin()};
        }
    }
}

void SelectFilter::setRatingComparison(RatingFilterComparison comparison, int rating) {
    // A rating outside the range changes nothing, neither the comparisons nor the chosen ratings.
    if (rating < 1 || rating > 5) {
        return;
    }
    ratingComparisons[rating] = comparison;
    // Uses choose rather than toggle, so changing the comparison of a rating that is already
    // chosen does not switch it off.
    choose(ratings, rating, mode);
}

void SelectFilter::toggleRating(int rating) {
    // The rating's comparison entry stays when the rating is switched off and applies again once
    // it is chosen anew.
    toggle(ratings, rating, mode);
}

void SelectFilter::toggleColorTag(int colorTag) {
    toggle(colorTags, colorTag, mode);
}

std::string SelectFilter::filterDescription() const {
    if (ratings.empty() && colorTags.empty()) {
        return "No filter";
    }
    std::string description = mode == SelectFilterMode::all ? "All" : "Any";
    // Sets iterate in ascending order, whatever the order of choosing. Mode any with ratings 2 and
    // 4, an atLeast entry for 4 and colour tag 1 gives "Any / 2 star / ≥4 star / Red tag".
    for (const int rating : ratings) {
        description += " / " + ratingDescription(rating);
    }
    for (const int colorTag : colorTags) {
        description += " / " + colorTagName(colorTag) + " tag";
    }
    return description;
}

std::string SelectFilter::ratingDescription(int rating) const {
    std::string sign;
    // Rating 0 gets no sign even if the map holds an entry for it, which can happen before
    // normalize has run.
    if (const auto found = ratingComparisons.find(rating);
        rating > 0 && found != ratingComparisons.end()) {
        switch (found->second) {
            case RatingFilterComparison::atMost:
                sign = "\u2264";
                break;
            case RatingFilterComparison::atLeast:
                sign = "\u2265";
                break;
            case RatingFilterComparison::equal:
                break;
        }
    }
    return sign + std::to_string(rating) + " star";
}

std::vector<std::string> SelectFilter::matchingImages(const SelectFilterInventory& inventory,
                                                      SelectFilterScope scope) const {
    // An empty filter selects nothing. Without this return, mode all would skip both kinds in the
    // test below and accept every image.
    if (ratings.empty() && colorTags.empty()) {
        return {};
    }
    const auto& candidates =
        scope == SelectFilterScope::session ? inventory.images : inventory.captureImages;
    // Canonical form first, so that equivalent spellings of one path count once and the
    // order is that of the normalised characters.
    std::vector<std::pair<std::string, const std::string*>> matches;
    for (const auto& image : candidates) {
        // One accepting rating is enough in either mode. With no rating chosen the result is
        // false, which is why mode all has to test for an empty set separately.
        const bool ratingMatches = std::ranges::any_of(ratings, [&](int rating) {
            return detail::ratingAccepts(rating, image.rating, ratingComparisons);
        });
        const bool colorMatches = colorTags.contains(image.colorTag);
        // In mode all with ratings {4} and no colour tag, only the rating decides. With colour tag
        // 1 chosen as well, an image must also carry tag 1.
        const bool selected = mode == SelectFilterMode::any ? (ratingMatches || colorMatches)
                                                            : ((ratings.empty() || ratingMatches) &&
                                                               (colorTags.empty() || colorMatches));
        if (selected) {
            // The pointer refers into the inventory's own list, which stays unchanged during this
            // call, so the path is copied only for images that survive the duplicate check.
            matches.emplace_back(text::canonical(image.path), &image.path);
        }
    }
    // unique only drops neighbours, so equal canonical paths must be sorted together first. The
    // stable sort keeps them in inventory order, and the first spelling listed is the one that
    // remains.
    std::ranges::stable_sort(matches, {}, &std::pair<std::string, const std::string*>::first);
    const auto duplicates =
        std::ranges::unique(matches, {}, &std::pair<std::string, const std::string*>::first);
    matches.erase(duplicates.begin(), duplicates.end());
    std::vector<std::string> paths;
    paths.reserve(matches.size());
    for (const auto& [canonicalPath, path] : matches) {
        // Returns the spelling stored in the inventory, not the canonical form used for comparing.
        paths.push_back(*path);
    }
    return paths;
}

const auto selectFilterFields = std::tuple{
    field("scope", &SelectFilter::scope),
    field("mode", &SelectFilter::mode),
    field("ratings", &SelectFilter::ratings),
    field("colorTags", &SelectFilter::colorTags),
    field("ratingComparisons", &SelectFilter::ratingComparisons),
};

void to_json(Json& json, const SelectFilter& filter) {
    writeFields(json, filter, selectFilterFields);
}

void from_json(const Json& json, SelectFilter& filter) {
    auto decoded = decodedFields(json, selectFilterFields);
    // Normalising happens on the local copy, so the target never holds out-of-range values from
    // the JSON and stays as it was if decoding throws.
    decoded.normalize();
    filter = std::move(decoded);
}

}  // namespace lumora
