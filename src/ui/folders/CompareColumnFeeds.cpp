/*
 * Turns a folder tree, a compare report and the popover's toggles into plain lists and maps that a
 * column can show. The free functions keep no state: they match folders to report rows through
 * compareRelativePath, so both sides meet under one relative key although their roots differ.
 * Folder entries and row lookups hold pointers into the caller's tree and report, which must
 * outlive them unchanged. CompareExpansion holds the only lasting state, the open ids and the
 * filter per folder, and its expanded ids are what visibleCompareEntries walks by.
 */
#include "ui/folders/CompareColumnFeeds.h"

#include <algorithm>

#include "folders/FolderPaths.h"
#include "model/TrimmedText.h"
#include "text/Text.h"

namespace lumora {

namespace {

// A parent is pushed before its children, which gives the top-down line order. An id still in
// expandedIDs has no effect while one of its ancestors is collapsed, because the walk does not
// reach it.
void compareColumnFeedsWalk(const std::vector<FolderNode>& nodes, int depth,
                            const std::set<std::string>& expandedIDs,
                            std::vector<CompareFolderEntry>& entries) {
    for (const auto& node : nodes) {
        entries.push_back({&node, depth});
        if (expandedIDs.contains(node.id)) {
            compareColumnFeedsWalk(node.children, depth + 1, expandedIDs, entries);
        }
    }
}

// Each node adds itself and its subtree: a root with two leaf children gives 1 + (1 + 1) = 3, and
// an empty list gives 0.
int compareColumnFeedsCount(const std::vector<FolderNode>& nodes) {
    int count = 0;
    for (const auto& node : nodes) {
        count += 1 + compareColumnFeedsCount(node.children);
    }
    return count;
}

}  // namespace

std::string compareRelativePath(std::string_view path, const std::optional<std::string>& root) {
    if (!root) {
        return {};
    }
    // Both paths go through the same standardizing, since the equality and prefix tests below
    // compare plain text.
    const auto folder = folders::standardized(path);
    auto base = folders::standardized(*root);
    if (folder == base) {
        return {};
    }
    // The closing slash makes the prefix test stop at a folder boundary: with root "/shoots/day1",
    // "/shoots/day1/raw" gives "raw", while "/shoots/day10" is not taken for a child and falls
    // through to its last component. A root that already ends in a slash gets no second one.
    if (!base.ends_with('/')) {
        base += '/';
    }
    if (folder.starts_with(base)) {
        return folder.substr(base.size());
    }
    return folders::lastPathComponent(path);
}

std::vector<CompareFolderEntry> visibleCompareEntries(const std::vector<FolderNode>& nodes,
                                                      const std::set<std::string>& expandedIDs) {
    std::vector<CompareFolderEntry> entries;
    compareColumnFeedsWalk(nodes, 0, expandedIDs, entries);
    return entries;
}

std::set<std::string> matchingRelativePaths(const FolderCompareReport& report,
                                            const std::set<FolderCompareIssueFilter>& filters) {
    std::set<std::string> paths;
    for (const auto& row : report.rows) {
        if (std::any_of(filters.begin(), filters.end(), [&row](FolderCompareIssueFilter filter) {
                return issueFilterMatches(filter, row);
            })) {
            paths.insert(row.relativePath);
        }
    }
    return paths;
}

std::vector<CompareFolderEntry> filteredCompareEntries(
    std::vector<CompareFolderEntry> entries, const std::optional<std::string>& root,
    const FolderCompareReport* report, const std::set<FolderCompareIssueFilter>& filters) {
    if (filters.empty() || report == nullptr) {
        return entries;
    }
    const auto matching = matchingRelativePaths(*report, filters);
    // Each entry is judged by its own path alone, so a matching folder does not keep its ancestors
    // in the list, and the entries that stay keep their depth. The root's entry has an empty
    // relative path and stays only if a matching row has one too.
    std::erase_if(entries, [&](const CompareFolderEntry& entry) {
        return !matching.contains(compareRelativePath(entry.node->path, root));
    });
    return entries;
}

std::map<std::string, FolderCompareVisualState> compareResultStates(
    const FolderCompareReport* report, CompareColumnSide side) {
    std::map<std::string, FolderCompareVisualState> states;
    if (report == nullptr) {
        return states;
    }
    const auto& rawRoot =
        side == CompareColumnSide::left ? report->captureRootPath : report->outputRootPath;
    const auto root = rawRoot ? trimmedNonEmpty(*rawRoot) : std::nullopt;
    if (!root) {
        return states;
    }
    const auto base = folders::standardized(*root);
    // Keeps the more severe of the stored and the new state; on a tie the stored one stays.
    const auto record = [&states](const std::string& key, FolderCompareVisualState state) {
        const auto found = states.find(key);
        if (found == states.end() ||
            visualStateSeverity(state) > visualStateSeverity(found->second)) {
            states[key] = state;
        }
    };
    for (const auto& row : report->rows) {
        const auto state = compareRowVisualState(row);
        record(base, state);
        std::string joined;
        std::size_t start = 0;
        const auto& relative = row.relativePath;
        // Row "a/b" has already recorded the root and now records "<root>/a" and "<root>/a/b":
        // start goes 0, 2, 4 and the loop ends, as 4 is past the size of 3. The end > start test
        // skips the empty pieces that leading, doubled or trailing slashes leave, so an empty path
        // reaches only the root.
        while (start <= relative.size()) {
            auto end = relative.find('/', start);
            if (end == std::string::npos) {
                end = relative.size();
            }
            if (end > start) {
                joined += (joined.empty() ? "" : "/") + relative.substr(start, end - start);
                record(folders::standardized(folders::joinedPath(base, joined)), state);
            }
            start = end + 1;
        }
    }
    return states;
}

int compareFolderNodeCount(const std::vector<FolderNode>& nodes) {
    return compareColumnFeedsCount(nodes);
}

CompareRowsByPath compareRowsByRelativePath(const FolderCompareReport* report) {
    CompareRowsByPath rows;
    if (report != nullptr) {
        for (const auto& row : report->rows) {
            rows.emplace(row.relativePath, &row);
        }
    }
    return rows;
}

const FolderCompareRow* compareRowForNode(const CompareRowsByPath& rows, const FolderNode& node,
                                          const std::optional<std::string>& root) {
    // Without a root each node maps to the empty path, so a row is found only if the report has
    // one under that key.
    const auto found = rows.find(compareRelativePath(node.path, root));
    return found == rows.end() ? nullptr : found->second;
}

std::vector<CompareFolderFileDisplayRow> compareFileRows(
    const FolderCompareRow* row, CompareColumnSide side, const FolderNode& node,
    const std::optional<CompareMetadataFilter>& filter) {
    if (row == nullptr) {
        return {};
    }
    const bool left = side == CompareColumnSide::left;
    // Pointers into the row are filtered and sorted, so the file items themselves are not copied
    // or moved.
    std::vector<const FolderCompareFileItem*> files;
    for (const auto& file : left ? row->captureFiles : row->outputFiles) {
        if (filter) {
            // The match is exact and not a minimum: a rating filter of 3 drops a file rated 4.
            const int value =
                filter->kind == CompareMetadataFilter::Kind::rating ? file.rating : file.colorTag;
            if (value != filter->value) {
                continue;
            }
        }
        files.push_back(&file);
    }
    // The stable sort keeps the report's order for names that compare as equal.
    std::stable_sort(files.begin(), files.end(), [](const auto* a, const auto* b) {
        return text::compareLocalizedStandard(a->filename, b->filename) < 0;
    });
    // An output row without a folder path falls back to the node's own path, so ids and paths can
    // still be built.
    const std::string folder =
        left ? row->captureFolderPath : row->outputFolderPath.value_or(node.path);
    std::vector<CompareFolderFileDisplayRow> rows;
    rows.reserve(files.size());
    for (const auto* file : files) {
        rows.push_back({.id = folder + "/" + file->filename,
                        .filename = file->filename,
                        .path = folders::joinedPath(folder, file->filename),
                        .byteCount = file->byteCount,
                        .status = compareFileStatus(*row, side, file->filename),
                        .rating = file->rating,
                        .colorTag = file->colorTag});
    }
    return rows;
}

std::optional<std::string> counterpartFolderPath(const FolderCompareRow* row,
                                                 CompareColumnSide side) {
    if (row == nullptr || !row->captureFolderExists || !row->outputFolderExists) {
        return std::nullopt;
    }
    // The side names the column that asks, so left gets the output folder and right the capture
    // folder.
    if (side == CompareColumnSide::left) {
        return row->outputFolderPath;
    }
    return row->captureFolderPath;
}

CompareMetadataSummary compareMetadataSummary(const FolderCompareRow* row, CompareColumnSide side,
                                              std::string_view relativePath) {
    if (row == nullptr || relativePath.empty()) {
        return {};
    }
    if (side == CompareColumnSide::left) {
        return {row->captureRatingCounts, row->captureColorTagCounts};
    }
    return {row->outputRatingCounts, row->outputColorTagCounts};
}

std::optional<CompareMetadataFilter> CompareExpansion::activeMetadataFilter(
    const std::string& nodeID) const {
    const auto found = fileMetadataFilters.find(nodeID);
    if (found == fileMetadataFilters.end()) {
        return std::nullopt;
    }
    return found->second;
}

void CompareExpansion::toggleExpanded(CompareColumnSide side, const std::string& nodeID) {
    auto& expandedIDs =
        side == CompareColumnSide::left ? captureExpandedNodeIDs : outputExpandedNodeIDs;
    // erase returns how many ids it removed, so one call both tests and collapses. The file set is
    // shared, so this also closes the file lines of the same id in the other column.
    if (expandedIDs.erase(nodeID) > 0) {
        expandedFileNodeIDs.erase(nodeID);
    } else {
        expandedIDs.insert(nodeID);
        expandedFileNodeIDs.insert(nodeID);
    }
}

void CompareExpansion::toggleFileRows(const std::string& nodeID) {
    if (expandedFileNodeIDs.erase(nodeID) == 0) {
        expandedFileNodeIDs.insert(nodeID);
    }
}

void CompareExpansion::toggleMetadataFilter(const std::string& nodeID,
                                            CompareMetadataFilter filter) {
    // An empty optional does not equal a filter, so a folder without one goes on to set it.
    // Clearing leaves the file lines open.
    if (activeMetadataFilter(nodeID) == filter) {
        fileMetadataFilters.erase(nodeID);
        return;
    }
    fileMetadataFilters[nodeID] = filter;
    expandedFileNodeIDs.insert(nodeID);
}

void CompareExpansion::reset(const std::vector<FolderNode>& captureNodes,
                             const std::vector<FolderNode>& outputNodes) {
    captureExpandedNodeIDs.clear();
    outputExpandedNodeIDs.clear();
    for (const auto& node : captureNodes) {
        captureExpandedNodeIDs.insert(node.id);
    }
    for (const auto& node : outputNodes) {
        outputExpandedNodeIDs.insert(node.id);
    }
    // The assignment drops the old set, which closes file lines opened deeper in either tree.
    expandedFileNodeIDs = captureExpandedNodeIDs;
    expandedFileNodeIDs.insert(outputExpandedNodeIDs.begin(), outputExpandedNodeIDs.end());
}

}  // namespace lumora
