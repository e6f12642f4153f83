#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "model/FolderCompareReport.h"
#include "model/FolderNode.h"
#include "ui/folders/CompareMetadata.h"
#include "ui/folders/FolderCompareStates.h"

// What the compare popover hands its two columns, worked out from its own view state and the
// report: the visible folder lines, the state of each folder, a folder's file lines, its
// counterpart on the other side and its rating and colour-tag summary.
namespace lumora {

// One visible folder line of a column. The node belongs to the popover's loaded tree.
struct CompareFolderEntry {
    const FolderNode* node = nullptr;
    int depth = 0;

    const std::string& id() const { return node->id; }
};

// A folder's path relative to a root: empty for the root itself or without a root; the rest
// after "<root>/" inside it; else the folder's last path component.
std::string compareRelativePath(std::string_view path, const std::optional<std::string>& root);

// Depth first in stored order, into a folder's children only while its id is expanded.
std::vector<CompareFolderEntry> visibleCompareEntries(const std::vector<FolderNode>& nodes,
                                                      const std::set<std::string>& expandedIDs);
// Relative paths of the rows that match at least one of the filters.
std::set<std::string> matchingRelativePaths(const FolderCompareReport& report,
                                            const std::set<FolderCompareIssueFilter>& filters);
// The visible entries whose relative path matches; all of them without filters or report.
std::vector<CompareFolderEntry> filteredCompareEntries(
    std::vector<CompareFolderEntry> entries, const std::optional<std::string>& root,
    const FolderCompareReport* report, const std::set<FolderCompareIssueFilter>& filters);
// Every folder of the report's side, and each ancestor up to the root, under its standardized
// path with the worst state of its subtree.
std::map<std::string, FolderCompareVisualState> compareResultStates(
    const FolderCompareReport* report, CompareColumnSide side);
// Every node of the trees, at all levels.
int compareFolderNodeCount(const std::vector<FolderNode>& nodes);

// The report's rows by relative path; the first row of a path wins.
using CompareRowsByPath = std::map<std::string, const FolderCompareRow*>;
CompareRowsByPath compareRowsByRelativePath(const FolderCompareReport* report);
const FolderCompareRow* compareRowForNode(const CompareRowsByPath& rows, const FolderNode& node,
                                          const std::optional<std::string>& root);

// The folder's file lines: filtered by the folder's metadata filter, in file-manager order.
std::vector<CompareFolderFileDisplayRow> compareFileRows(
    const FolderCompareRow* row, CompareColumnSide side, const FolderNode& node,
    const std::optional<CompareMetadataFilter>& filter);
// The same folder on the other side, when the row has both folders.
std::optional<std::string> counterpartFolderPath(const FolderCompareRow* row,
                                                 CompareColumnSide side);
// The side's counts of the row; empty for a side's root (empty relative path) or without a row.
CompareMetadataSummary compareMetadataSummary(const FolderCompareRow* row, CompareColumnSide side,
                                              std::string_view relativePath);

// The popover's expansion and filters, with the toggles its columns trigger.
struct CompareExpansion {
    std::set<std::string> captureExpandedNodeIDs;
    std::set<std::string> outputExpandedNodeIDs;
    // Shared by both sides.
    std::set<std::string> expandedFileNodeIDs;
    std::map<std::string, CompareMetadataFilter> fileMetadataFilters;

    const std::set<std::string>& expanded(CompareColumnSide side) const {
        return side == CompareColumnSide::left ? captureExpandedNodeIDs : outputExpandedNodeIDs;
    }
    std::optional<CompareMetadataFilter> activeMetadataFilter(const std::string& nodeID) const;

    // Expanding also opens the folder's file lines; collapsing closes them.
    void toggleExpanded(CompareColumnSide side, const std::string& nodeID);
    void toggleFileRows(const std::string& nodeID);
    // The same filter again clears it; another one is set and opens the file lines.
    void toggleMetadataFilter(const std::string& nodeID, CompareMetadataFilter filter);
    // Each side's roots expanded with their file lines, nothing deeper.
    void reset(const std::vector<FolderNode>& captureNodes,
               const std::vector<FolderNode>& outputNodes);
};

}  // namespace lumora
