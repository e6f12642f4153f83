/*
 * Turns a folder's tallies into ordered text, counts images that satisfy a rating filter, and
 * carries rating and colour tallies over from another count. The breakdown texts share one path:
 * sortedExtensionCounts() orders the entries by format rank, then joined() writes them with the
 * separator of the view. The methods leave the object unchanged and return new values.
 */
#include "model/FolderCount.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <tuple>

#include "model/FileKinds.h"
#include "model/detail/EquivalentValues.h"
#include "model/detail/RatingMatch.h"
#include "text/Text.h"

namespace lumora {
namespace {

// Raw and working formats in the order the folder views list them.
constexpr std::array<std::string_view, 38> rankedFormats{
    "CRW", "CR2", "CR3", "C-RAW", "CRAW", "NEF", "NRW", "ARW", "SRF", "SR2", "ARQ",  "RAF", "RW2",
    "ORF", "RWL", "DNG", "PEF",   "3FR",  "FFF", "IIQ", "EIP", "CAP", "MEF", "MOS",  "ERF", "DCR",
    "DCS", "KDC", "K25", "DRF",   "MRW",  "MDC", "X3F", "GPR", "RAW", "TIF", "TIFF", "PSD"};

// The position in the list is the rank: "CRW" gives 0, "NEF" 5. An extension that is not listed
// gives 38, the list's size, and so sorts after the listed ones. The match is exact, so "nef"
// counts as unlisted.
std::size_t formatRank(std::string_view extension) {
    return std::size_t(std::ranges::find(rankedFormats, extension) - rankedFormats.begin());
}

std::string joined(const std::vector<std::pair<std::string, int>>& entries,
                   std::string_view separator) {
    std::string text;
    for (const auto& [extension, count] : entries) {
        // The separator goes in front of each entry but the first, so none trails at the end.
        if (!text.empty()) {
            text += separator;
        }
        text += text::groupedCount(count) + " " + extension;
    }
    return text;
}

constexpr std::string_view inlineSeparator = " \u00b7 ";

}  // namespace

const FolderCount& FolderCount::empty() {
    static const FolderCount count;
    return count;
}

std::vector<std::pair<std::string, int>> FolderCount::sortedExtensionCounts() const {
    std::vector<std::pair<std::string, int>> entries(extensionCounts.begin(),
                                                     extensionCounts.end());
    std::ranges::stable_sort(entries, [](const auto& a, const auto& b) {
        const auto rankA = formatRank(a.first);
        const auto rankB = formatRank(b.first);
        if (rankA != rankB) {
            return rankA < rankB;
        }
        // Listed formats have distinct ranks, so only unlisted ones get here: "JPG" and "PNG" both
        // rank 38 and are ordered by text.
        return text::compareCanonical(a.first, b.first) < 0;
    });
    return entries;
}

std::string FolderCount::formatBreakdownLines() const {
    if (extensionCounts.empty()) {
        return formatLabel.empty() ? "0" : "0 " + formatLabel;
    }
    return joined(sortedExtensionCounts(), "\n");
}

std::string FolderCount::formatBreakdownInline() const {
    if (extensionCounts.empty()) {
        return "0";
    }
    return joined(sortedExtensionCounts(), inlineSeparator);
}

std::string FolderCount::imageFormatBreakdown() const {
    auto entries = sortedExtensionCounts();
    // With 12 CR3, 3 JPG and 5 XMP, XMP is dropped and the text is "12 CR3 · 3 JPG". When nothing
    // is left the result is "0".
    std::erase_if(entries, [](const auto& entry) { return !isImageFileExtension(entry.first); });
    if (entries.empty()) {
        return "0";
    }
    return joined(entries, inlineSeparator);
}

int FolderCount::ratingMatchCount(const std::map<int, int>& ratingCounts, int rating,
                                  const std::map<int, RatingFilterComparison>& ratingComparisons) {
    int matched = 0;
    // Each entry maps a rating to its number of images, so an accepted rating adds that whole
    // number.
    for (const auto& [imageRating, images] : ratingCounts) {
        if (detail::ratingAccepts(rating, imageRating, ratingComparisons)) {
            matched += images;
        }
    }
    return matched;
}

FolderCount FolderCount::mergingSelectMetadata(const FolderCount& other) const {
    const bool otherHasTallies = !other.ratingCounts.empty() || !other.colorTagCounts.empty();
    // Equal, positive image counts are the only sign used that both describe the same images: 40
    // and 40 merge, 40 and 41 return this count unchanged. An other without tallies must not wipe
    // out those already here.
    if (imageCount <= 0 || imageCount != other.imageCount || !otherHasTallies) {
        return *this;
    }
    FolderCount merged = *this;
    // Both maps are replaced together, so an empty one in other also replaces the one here.
    merged.ratingCounts = other.ratingCounts;
    merged.colorTagCounts = other.colorTagCounts;
    return merged;
}

bool FolderCount::operator==(const FolderCount& other) const {
    return detail::equivalentFields(
        std::tie(fileCount, imageCount, byteCount, folderCount, extensionCounts, formatLabel,
                 ratingCounts, colorTagCounts),
        std::tie(other.fileCount, other.imageCount, other.byteCount, other.folderCount,
                 other.extensionCounts, other.formatLabel, other.ratingCounts,
                 other.colorTagCounts));
}

}  // namespace lumora
