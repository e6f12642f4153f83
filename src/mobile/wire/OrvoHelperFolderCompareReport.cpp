/*
 * Converts a finished folder comparison from the model's types into the wire's types. The report's
 * from is the entry point: it converts the root counts and the overview, then turns each row over
 * to the row's from, which does the same for the files of both sides. Small templates handle the
 * maps and lists whose element types differ between model and wire. The results own their data and
 * keep no reference to the model.
 */
#include "mobile/wire/OrvoHelperFolderCompareReport.h"

#include <algorithm>
#include <iterator>

namespace lumora {

namespace {

// Builds the wire map from the range of the other map, converting keys and values pair by pair.
// The model's key and count types may therefore differ from the wire's as long as they convert
// implicitly.
template <typename WireMap, typename Map>
WireMap wideMap(const Map& map) {
    return WireMap(map.begin(), map.end());
}

// Works for any wire type with a static from that takes the model item. Order and length are kept,
// and an empty list gives an empty list.
template <typename WireItem, typename Item>
std::vector<WireItem> converted(const std::vector<Item>& items) {
    std::vector<WireItem> wire;
    // Reserving first means the back inserter never has to reallocate.
    wire.reserve(items.size());
    std::transform(items.begin(), items.end(), std::back_inserter(wire),
                   [](const Item& item) { return WireItem::from(item); });
    return wire;
}

// Turns an empty list into an absent one: {} gives nullopt, while {"a.raw"} gives a list with that
// one name.
std::optional<std::vector<std::string>> unlessEmpty(const std::vector<std::string>& names) {
    if (names.empty()) {
        return std::nullopt;
    }
    return names;
}

}  // namespace

OrvoHelperFolderCompareOverview OrvoHelperFolderCompareOverview::from(
    const FolderCompareOverview& overview) {
    // Designated initializers must follow the declaration order of the struct. A member left out
    // here still compiles and silently keeps its default.
    return {
        .captureCleanMatchFiles = overview.captureCleanMatchFiles,
        .outputCleanMatchFiles = overview.outputCleanMatchFiles,
        .captureMultiMatchFiles = overview.captureMultiMatchFiles,
        .outputMultiMatchFiles = overview.outputMultiMatchFiles,
    };
}

OrvoHelperFolderCompareFileItem OrvoHelperFolderCompareFileItem::from(
    const FolderCompareFileItem& item) {
    return {
        .filename = item.filename,
        .normalizedStem = item.normalizedStem,
        .byteCount = item.byteCount,
        .rating = item.rating,
        .colorTag = item.colorTag,
    };
}

OrvoHelperFolderCompareRow OrvoHelperFolderCompareRow::from(const FolderCompareRow& row) {
    using Counts = std::map<std::int64_t, std::int64_t>;
    using ExtensionCounts = std::map<std::string, std::int64_t>;
    // The other name lists are copied even when empty; only the two size-mismatch lists go through
    // unlessEmpty. The count maps and file lists need a conversion, as their wire types are named
    // separately from the model's.
    return {
        .folderName = row.folderName,
        .relativePath = row.relativePath,
        .captureFolderPath = row.captureFolderPath,
        .outputFolderPath = row.outputFolderPath,
        .depth = row.depth,
        .captureFileCount = row.captureFileCount,
        .outputFileCount = row.outputFileCount,
        .matchedFileCount = row.matchedFileCount,
        .captureFolderSize = row.captureFolderSize,
        .outputFolderSize = row.outputFolderSize,
        .captureExtensionCounts = wideMap<ExtensionCounts>(row.captureExtensionCounts),
        .outputExtensionCounts = wideMap<ExtensionCounts>(row.outputExtensionCounts),
        .captureRatingCounts = wideMap<Counts>(row.captureRatingCounts),
        .outputRatingCounts = wideMap<Counts>(row.outputRatingCounts),
        .captureColorTagCounts = wideMap<Counts>(row.captureColorTagCounts),
        .outputColorTagCounts = wideMap<Counts>(row.outputColorTagCounts),
        .captureFiles = converted<OrvoHelperFolderCompareFileItem>(row.captureFiles),
        .outputFiles = converted<OrvoHelperFolderCompareFileItem>(row.outputFiles),
        .missingFilenames = row.missingFilenames,
        .outputOnlyFilenames = row.outputOnlyFilenames,
        .duplicateFilenames = row.duplicateFilenames,
        .captureDuplicateFilenames = row.captureDuplicateFilenames,
        .outputDuplicateFilenames = row.outputDuplicateFilenames,
        .captureFolderExists = row.captureFolderExists,
        .outputFolderExists = row.outputFolderExists,
        .hasChildFolders = row.hasChildFolders,
        .sizeMismatchedFilenames = unlessEmpty(row.sizeMismatchedFilenames),
        .outputSizeMismatchedFilenames = unlessEmpty(row.outputSizeMismatchedFilenames),
    };
}

OrvoHelperFolderCompareReport OrvoHelperFolderCompareReport::from(
    const FolderCompareReport& report) {
    // Rows are converted one by one in the model's order, and each brings its own file lists
    // along, so the cost grows with the number of files in the whole report.
    return {
        .sessionName = report.sessionName,
        .captureRootPath = report.captureRootPath,
        .outputRootPath = report.outputRootPath,
        .captureRootCount = OrvoHelperFolderCount::from(report.captureRootCount),
        .outputRootCount = OrvoHelperFolderCount::from(report.outputRootCount),
        .captureFolderCount = report.captureFolderCount,
        .outputFolderCount = report.outputFolderCount,
        .captureSelectCount = report.captureSelectCount,
        .outputSelectCount = report.outputSelectCount,
        .selectFilterDescription = report.selectFilterDescription,
        .overview = OrvoHelperFolderCompareOverview::from(report.overview),
        .rows = converted<OrvoHelperFolderCompareRow>(report.rows),
        .scanHadErrors = report.scanHadErrors,
    };
}

}  // namespace lumora
