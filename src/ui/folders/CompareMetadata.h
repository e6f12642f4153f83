#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/ThemePalette.h"

// The rating and colour-tag counts of compared folders, the badges that show them, the filter a
// badge selects and the rows of the breakdown popover.
namespace lumora {

// Narrows one folder's file lines to one colour tag or one rating (0: none).
struct CompareMetadataFilter {
    enum class Kind { colorTag, rating };

    Kind kind = Kind::colorTag;
    int value = 0;

    static CompareMetadataFilter colorTag(int value) { return {Kind::colorTag, value}; }
    static CompareMetadataFilter rating(int value) { return {Kind::rating, value}; }

    bool operator==(const CompareMetadataFilter&) const = default;
    auto operator<=>(const CompareMetadataFilter&) const = default;
};

struct CompareMetadataBadge {
    CompareMetadataFilter::Kind kind = CompareMetadataFilter::Kind::colorTag;
    int value = 0;
    int count = 0;

    // "rating-<value>" or "tag-<value>".
    std::string id() const;
    CompareMetadataFilter filter() const { return {kind, value}; }
    bool isActive(const std::optional<CompareMetadataFilter>& active) const {
        return active == filter();
    }

    bool operator==(const CompareMetadataBadge&) const = default;
};

struct CompareMetadataSummary {
    std::map<int, int> ratingCounts;
    std::map<int, int> colorTagCounts;

    bool hasAnyCounts() const;
    // Colour tags ascending, then ratings 0, 5, 4, 3, 2, 1; only counts above 0.
    std::vector<CompareMetadataBadge> badges() const;

    bool operator==(const CompareMetadataSummary&) const = default;
};

// The dot of a colour-tag value: the system colours of tags 1 to 7, white at 0.42 otherwise.
SrgbColor compareTagColor(int colorTag);

// U+2605 repeated `count` times; nothing for 0 or less.
std::string starText(int count);

// A rating or a colour tag in words, for what is drawn as stars or a dot: "No rating", "1 star",
// "3 stars"; "No color", the tag's name, or "Color tag <n>" for a number no option describes.
std::string compareRatingName(int rating);
std::string compareColorTagName(int colorTag);

// The badges a strip shows before its "..." button, and whether that button shows.
struct CompareBadgeStripContent {
    std::vector<CompareMetadataBadge> visible;
    bool showsOverflow = false;
};
CompareBadgeStripContent compareBadgeStripContent(const CompareMetadataSummary& summary,
                                                  int maxVisibleBadges);

// One row of the "Selects Breakdown" popover.
struct MetadataBreakdownRow {
    std::string label;
    // None draws an empty ring.
    std::optional<SrgbColor> dot;
    int count = 0;
    CompareMetadataFilter filter;

    bool isActive(const std::optional<CompareMetadataFilter>& active) const {
        return active == filter;
    }
};
// "No rating", "1 star", "2 stars" ... "5 stars", whatever the counts.
std::vector<MetadataBreakdownRow> starRatingBreakdownRows(const std::map<int, int>& ratingCounts);
// One per colour-tag option, "No tag" for 0.
std::vector<MetadataBreakdownRow> colorTagBreakdownRows(const std::map<int, int>& colorTagCounts);

}  // namespace lumora
