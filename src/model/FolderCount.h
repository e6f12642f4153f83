#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "model/SelectFilter.h"

namespace lumora {

// The counts of one folder or folder tree.
struct FolderCount {
    int fileCount = 0;
    int imageCount = 0;
    std::int64_t byteCount = 0;
    int folderCount = 0;
    // Files per upper-case extension without the dot ("IIQ", "JPG").
    std::map<std::string, int> extensionCounts;
    // Stands in for the formats when no extension was counted; may be empty.
    std::string formatLabel;
    // Images per star rating (0 = unrated) and per colour-tag number.
    std::map<int, int> ratingCounts;
    std::map<int, int> colorTagCounts;

    static const FolderCount& empty();

    // Raw formats first in their fixed order, every other extension after them by text.
    std::vector<std::pair<std::string, int>> sortedExtensionCounts() const;
    // "<count> <EXT>" per format, with the locale's grouping: one per line, or " · " between.
    std::string formatBreakdownLines() const;
    std::string formatBreakdownInline() const;
    // The inline text restricted to image extensions.
    std::string imageFormatBreakdown() const;

    // The images among the rating counts that one chosen rating of a select filter accepts.
    static int ratingMatchCount(const std::map<int, int>& ratingCounts, int rating,
                                const std::map<int, RatingFilterComparison>& ratingComparisons);
    int ratingMatchCount(int rating,
                         const std::map<int, RatingFilterComparison>& ratingComparisons) const {
        return ratingMatchCount(ratingCounts, rating, ratingComparisons);
    }

    // This count with the other's rating and colour-tag tallies, when both counted the same
    // number of images (above 0) and the other has tallies; else this count unchanged.
    FolderCount mergingSelectMetadata(const FolderCount& other) const;

    // Texts compare as canonically equivalent Unicode.
    bool operator==(const FolderCount& other) const;
};

}  // namespace lumora
