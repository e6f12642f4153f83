#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/FolderCount.h"
#include "model/FolderNode.h"

// The folder tree popover's rows: which folders start open, which rows show, how tall the tree
// is, the formats band under it and the select count of a row.
namespace lumora {

// One visible row of the tree. The node belongs to the tree the popover was given.
struct FolderTreeEntry {
    const FolderNode* node = nullptr;
    int depth = 0;
    // Every entry the popover builds leaves it absent: a row stands for the whole folder.
    std::optional<FolderCount> directCount;

    const std::string& id() const { return node->id; }
};

// Every root, and every folder whose lower-cased name is in the set with all its ancestors.
std::set<std::string> defaultExpandedFolderNodeIDs(const std::vector<FolderNode>& roots,
                                                   const std::set<std::string>& openFolderNames);
// Pre-order, into a folder's children only while its id is expanded.
std::vector<FolderTreeEntry> visibleFolderTreeEntries(const std::vector<FolderNode>& roots,
                                                      const std::set<std::string>& expandedIDs);
// The root ids joined by line feeds: a change resets the expansion.
std::string folderTreeRootNodeIDsKey(const std::vector<FolderNode>& roots);
// The tree's scroll height for `visibleRows` rows.
double folderTreeViewportHeight(std::size_t visibleRows, bool hasFormatCount,
                                std::optional<double> visibleScreenHeight);

// The extensions with a count, "TMP" left out, in file-manager order; upper case.
std::vector<std::pair<std::string, int>> folderRootFormatRows(const FolderCount& count);
int folderRootFormatTotal(const std::vector<std::pair<std::string, int>>& rows);

// The selects of the folder's subtree when there are any, else its own.
int displayedSelectCount(const FolderNode& node);

}  // namespace lumora
