/*
 * Turns the rating and colour-tag counts of a folder into what the compare view shows: badges,
 * breakdown rows, star text, names and dot colours. The badge list drops zero counts and fixes the
 * order, and the strip content is cut from that list. The breakdown rows instead start from a
 * fixed set of choices and look their counts up, so zeros stay listed. The functions keep no
 * shared state, so they can be called in any order.
 */
#include "ui/folders/CompareMetadata.h"

#include <algorithm>

#include "ui/ColorTagOptions.h"
#include "ui/SystemColors.h"

namespace lumora {

namespace {

// A key missing from the map counts as 0; find() leaves the const map as it is, where operator[]
// would need to insert.
int compareMetadataCountOf(const std::map<int, int>& counts, int key) {
    const auto found = counts.find(key);
    return found == counts.end() ? 0 : found->second;
}

}  // namespace

std::string CompareMetadataBadge::id() const {
    return (kind == CompareMetadataFilter::Kind::rating ? "rating-" : "tag-") +
           std::to_string(value);
}

// Entries with a count of 0 don't qualify, so this is true exactly when badges() returns
// something.
bool CompareMetadataSummary::hasAnyCounts() const {
    const auto positive = [](const auto& entry) { return entry.second > 0; };
    return std::any_of(ratingCounts.begin(), ratingCounts.end(), positive) ||
           std::any_of(colorTagCounts.begin(), colorTagCounts.end(), positive);
}

std::vector<CompareMetadataBadge> CompareMetadataSummary::badges() const {
    std::vector<CompareMetadataBadge> badges;
    for (const auto& [tag, count] : colorTagCounts) {
        if (count > 0) {
            badges.push_back({CompareMetadataFilter::Kind::colorTag, tag, count});
        }
    }
    // The map iterates in ascending order and can't be reordered, so its pairs are copied out for
    // sorting.
    std::vector<std::pair<int, int>> ratings(ratingCounts.begin(), ratingCounts.end());
    std::stable_sort(ratings.begin(), ratings.end(), [](const auto& a, const auto& b) {
        // Rating 0 goes ahead of the rest, which then run downwards: keys 0, 1, 3, 5 come out as
        // 0, 5, 3, 1.
        if ((a.first == 0) != (b.first == 0)) {
            return a.first == 0;
        }
        return a.first > b.first;
    });
    for (const auto& [rating, count] : ratings) {
        if (count > 0) {
            badges.push_back({CompareMetadataFilter::Kind::rating, rating, count});
        }
    }
    return badges;
}

SrgbColor compareTagColor(int colorTag) {
    static constexpr SrgbColor colours[] = {systemRed,  systemOrange, systemYellow, systemGreen,
                                            systemBlue, systemPink,   systemPurple};
    // The range check keeps the index inside the seven colours: tag 1 reads index 0 (red), tag 7
    // reads index 6 (purple).
    if (colorTag >= 1 && colorTag <= 7) {
        return withOpacity(colours[colorTag - 1], 0.92);
    }
    return withOpacity(whiteColour, 0.42);
}

std::string starText(int count) {
    std::string stars;
    for (int index = 0; index < count; ++index) {
        stars += "\u2605";
    }
    return stars;
}

std::string compareRatingName(int rating) {
    if (rating <= 0) {
        return "No rating";
    }
    return std::to_string(rating) + (rating == 1 ? " star" : " stars");
}

std::string compareColorTagName(int colorTag) {
    if (colorTag == 0) {
        return "No color";
    }
    if (const auto option = colorTagOption(colorTag)) {
        return option->name;
    }
    return "Color tag " + std::to_string(colorTag);
}

CompareBadgeStripContent compareBadgeStripContent(const CompareMetadataSummary& summary,
                                                  int maxVisibleBadges) {
    auto badges = summary.badges();
    // The limit is clamped to 0 before the cast, since a negative one would turn into a huge
    // unsigned number and show every badge.
    const auto shown =
        std::min(badges.size(), static_cast<std::size_t>(std::max(0, maxVisibleBadges)));
    CompareBadgeStripContent content;
    // Must be worked out before resize() cuts the list. With 5 badges and a limit of 3, shown is 3
    // and the overflow button appears.
    content.showsOverflow = shown < badges.size();
    badges.resize(shown);
    content.visible = std::move(badges);
    return content;
}

std::vector<MetadataBreakdownRow> starRatingBreakdownRows(const std::map<int, int>& ratingCounts) {
    std::vector<MetadataBreakdownRow> rows;
    rows.push_back({"No rating", std::nullopt, compareMetadataCountOf(ratingCounts, 0),
                    CompareMetadataFilter::rating(0)});
    for (int rating = 1; rating <= 5; ++rating) {
        rows.push_back({compareRatingName(rating), withOpacity(systemYellow, 0.88),
                        compareMetadataCountOf(ratingCounts, rating),
                        CompareMetadataFilter::rating(rating)});
    }
    return rows;
}

std::vector<MetadataBreakdownRow> colorTagBreakdownRows(const std::map<int, int>& colorTagCounts) {
    std::vector<MetadataBreakdownRow> rows;
    // Rows follow the order of the option list; a counted tag without an option gets no row here.
    for (const auto& option : colorTagOptions()) {
        rows.push_back({option.value == 0 ? "No tag" : option.name, option.swatch,
                        compareMetadataCountOf(colorTagCounts, option.value),
                        CompareMetadataFilter::colorTag(option.value)});
    }
    return rows;
}

}  // namespace lumora
