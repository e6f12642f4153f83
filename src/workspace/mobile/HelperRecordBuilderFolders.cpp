// The folder summaries, the select filter and the media lists with their previews.

#include <algorithm>

#include "mobile/records/HelperSizeText.h"
#include "model/TrimmedText.h"
#include "references/ReferenceFileLibraryStore.h"
#include "text/Text.h"
#include "workspace/DockViewModel.h"
#include "workspace/mobile/HelperRecordBuilder.h"

namespace lumora {

namespace {

// The range constructor widens the int keys and counts to the 64-bit ones of the records.
std::map<std::int64_t, std::int64_t> helperRecordCounts(const std::map<int, int>& counts) {
    return {counts.begin(), counts.end()};
}

// The extension comes with its dot, which substr(1) drops: "shot.jpg" gives "JPG". The empty test
// is needed because substr(1) throws on an empty text.
std::string helperRecordUpperExtension(const std::filesystem::path& file) {
    const auto extension = file.extension().string();
    return extension.empty() ? std::string() : text::uppercased(extension.substr(1));
}

}  // namespace

// The result is always Capture, Output, Selects, in that order, even when a tree is empty.
std::vector<OrvoHelperFolderSummary> HelperRecordBuilder::makeHelperFolderSummaries() const {
    const auto& folders = viewModel_.folders();
    const auto& state = folders.state();
    const auto& summary = state.sessionSummary;
    std::optional<int> captureSelects;
    // Only the first root of the tree is read. A matched count above zero wins, otherwise the
    // plain count is used: 5 matched of 12 gives 5, 0 matched gives 12. An empty tree leaves the
    // count unset instead of zero.
    if (!state.captureTree.empty()) {
        const auto& first = state.captureTree.front();
        captureSelects =
            first.matchedSelectCount > 0 ? first.matchedSelectCount : first.selectCount;
    }
    // Selects is built without child folders and without a selectCount; its two totals are added
    // below, each only when it is known.
    auto selects =
        makeHelperFolderSummary("Selects", summary.selects, summary.selects.imageCount, {});
    if (const auto total = folders.captureSelectsTotal()) {
        selects.captureSelectCount = *total;
    }
    // The session scope is passed explicitly, so this total covers the session whatever scope the
    // filter itself holds.
    if (const auto count =
            helperSessionSelectCount(state.folderConfig.selectFilter, SelectFilterScope::session)) {
        selects.sessionSelectCount = *count;
    }
    const auto breakdown = folders.selectFilterMetadataCount();
    // These replace the counts makeHelperFolderSummary just took from the folder, so they must
    // follow that call.
    selects.ratingCounts = helperRecordCounts(breakdown.ratingCounts);
    selects.colorTagCounts = helperRecordCounts(breakdown.colorTagCounts);
    return {
        makeHelperFolderSummary("Capture", summary.capture, captureSelects, state.captureTree),
        makeHelperFolderSummary("Output", summary.output, std::nullopt, state.outputTree),
        std::move(selects),
    };
}

// The two overloads call each other to walk the tree: this one turns each node into a child, and
// the node overload comes back here with that node's children. The walk ends at nodes without
// children, and the order of the nodes is kept.
OrvoHelperFolderSummary HelperRecordBuilder::makeHelperFolderSummary(
    const std::string& name, const FolderCount& count, std::optional<int> selectCount,
    const std::vector<FolderNode>& nodes) const {
    OrvoHelperFolderSummary summary{
        .name = name,
        .imageCount = count.imageCount,
        .sizeText = helperGigabyteText(count.byteCount),
        .formatText = count.formatBreakdownInline(),
        .folderCount = count.folderCount,
        .extensionCounts = std::map<std::string, std::int64_t>(count.extensionCounts.begin(),
                                                               count.extensionCounts.end()),
        .ratingCounts = helperRecordCounts(count.ratingCounts),
        .colorTagCounts = helperRecordCounts(count.colorTagCounts),
    };
    // An absent count stays unset, as for Output, whereas a nested folder always passes a number
    // and so may report 0.
    if (selectCount) {
        summary.selectCount = *selectCount;
    }
    for (const auto& node : nodes) {
        summary.children.push_back(makeHelperFolderSummary(node));
    }
    return summary;
}

// A matched count of zero is taken as no match count, so the folder's plain select count is shown
// instead, by the same rule as for the Capture root.
OrvoHelperFolderSummary HelperRecordBuilder::makeHelperFolderSummary(const FolderNode& node) const {
    return makeHelperFolderSummary(
        node.name, node.count,
        node.matchedSelectCount > 0 ? node.matchedSelectCount : node.selectCount, node.children);
}

// No inventory gives nullopt, while an inventory without matching images gives 0; callers rely on
// the difference to leave the field unset.
std::optional<int> HelperRecordBuilder::helperSessionSelectCount(const SelectFilter& filter,
                                                                 SelectFilterScope scope) const {
    const auto& inventory = viewModel_.folders().state().sessionSummary.selectInventory;
    if (!inventory) {
        return std::nullopt;
    }
    return static_cast<int>(filter.matchingImages(*inventory, scope).size());
}

// Modes and comparisons travel as their raw texts, so a change to those raw values changes what a
// device receives.
OrvoHelperSelectFilter HelperRecordBuilder::helperSelectFilterRecord(const SelectFilter& filter) {
    OrvoHelperSelectFilter record{.scope = std::string(toRawValue(filter.scope)),
                                  .mode = std::string(toRawValue(filter.mode)),
                                  .ratings = {filter.ratings.begin(), filter.ratings.end()},
                                  .colorTags = {filter.colorTags.begin(), filter.colorTags.end()}};
    std::map<std::int64_t, std::string> comparisons;
    for (const auto& [rating, comparison] : filter.ratingComparisons) {
        comparisons[rating] = std::string(toRawValue(comparison));
    }
    // The map is assigned even when it is empty, so a filter without comparisons still sends the
    // field as set.
    record.ratingComparisons = std::move(comparisons);
    return record;
}

// The store must be the one the assets belong to, since their paths are relative to its root. The
// list keeps the order and length of the assets given.
std::vector<OrvoHelperMediaAsset> HelperRecordBuilder::makeHelperMediaAssets(
    const std::vector<ReferenceFileAsset>& assets, const ReferenceFileLibraryStore& store) {
    std::vector<OrvoHelperMediaAsset> media;
    for (const auto& asset : assets) {
        const auto file = store.rootURL() / asset.storedRelativePath;
        // The name shown is the original one, but the extension is taken from the stored file, so
        // the two may differ.
        media.push_back(OrvoHelperMediaAsset{
            .id = asset.id,
            .filename = asset.originalFilename,
            .fileExtension = helperRecordUpperExtension(file),
            .byteCount = asset.byteCount,
            .previewData = previews_.makeHelperMediaPreview(file),
        });
    }
    return media;
}

std::vector<OrvoHelperMediaAsset> HelperRecordBuilder::makeHelperMoodboardAssets() {
    auto& contactSheet = viewModel_.contactSheet();
    std::vector<OrvoHelperMediaAsset> media;
    for (const auto& asset : contactSheet.state().moodboardImages) {
        // A path outside the store takes precedence, and a blank one counts as missing, so "  "
        // falls back to the stored file under the moodboard store's root. Extension and preview
        // both follow the path chosen here.
        const auto external =
            asset.externalFilePath ? trimmedNonEmpty(*asset.externalFilePath) : std::nullopt;
        const auto file = external
                              ? std::filesystem::path(*external)
                              : contactSheet.moodboardStore().rootURL() / asset.storedRelativePath;
        media.push_back(OrvoHelperMediaAsset{
            .id = asset.id,
            .filename = asset.originalFilename,
            .fileExtension = helperRecordUpperExtension(file),
            .byteCount = asset.byteCount,
            .previewData = previews_.makeHelperMediaPreview(file),
            .starRating = asset.starRating,
            .colorTagName = asset.colorTagName,
            .pixelWidth = asset.pixelWidth,
            .pixelHeight = asset.pixelHeight,
        });
    }
    return media;
}

}  // namespace lumora
