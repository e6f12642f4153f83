/*
 * Works out what the folder tree shows, without touching a widget. One recursive walk collects the
 * ids that start open, and a second flattens the nested nodes into rows, entering only folders
 * whose id is in such a set. The rows hold pointers to the caller's nodes, so that tree must stay
 * alive and unchanged while they are in use. The remaining functions compare roots, size the
 * scroll area and prepare the formats band.
 */
#include "ui/folders/FolderTreeRows.h"

#include <algorithm>

#include "text/Text.h"

namespace lumora {

namespace {

std::set<std::string> folderTreeRowsOpenWalk(const FolderNode& node,
                                             const std::set<std::string>& openFolderNames) {
    std::set<std::string> opened;
    // Only the folder's name is lower-cased, so the set must already hold lower-case names;
    // "Selects" in it would match nothing.
    if (openFolderNames.contains(text::lowercased(node.name))) {
        opened.insert(node.id);
    }
    for (const auto& child : node.children) {
        auto below = folderTreeRowsOpenWalk(child, openFolderNames);
        // A non-empty result means a match somewhere below, so this folder opens too: with
        // "selects" in the set, Shoot > Day 1 > Selects opens all three. The test comes before
        // merge, which moves ids out of the child's set.
        if (!below.empty()) {
            opened.merge(below);
            opened.insert(node.id);
        }
    }
    return opened;
}

void folderTreeRowsVisibleWalk(const std::vector<FolderNode>& nodes, int depth,
                               const std::set<std::string>& expandedIDs,
                               std::vector<FolderTreeEntry>& entries) {
    for (const auto& node : nodes) {
        // Stores the address of the caller's node, not a copy. An expanded folder under a closed
        // one adds no row, because the walk never reaches it.
        entries.push_back({&node, depth, std::nullopt});
        if (expandedIDs.contains(node.id)) {
            folderTreeRowsVisibleWalk(node.children, depth + 1, expandedIDs, entries);
        }
    }
}

}  // namespace

std::set<std::string> defaultExpandedFolderNodeIDs(const std::vector<FolderNode>& roots,
                                                   const std::set<std::string>& openFolderNames) {
    std::set<std::string> expanded;
    for (const auto& root : roots) {
        expanded.insert(root.id);
        expanded.merge(folderTreeRowsOpenWalk(root, openFolderNames));
    }
    return expanded;
}

std::vector<FolderTreeEntry> visibleFolderTreeEntries(const std::vector<FolderNode>& roots,
                                                      const std::set<std::string>& expandedIDs) {
    std::vector<FolderTreeEntry> entries;
    folderTreeRowsVisibleWalk(roots, 0, expandedIDs, entries);
    return entries;
}

std::string folderTreeRootNodeIDsKey(const std::vector<FolderNode>& roots) {
    // The order of the roots is part of the key, so reordering them counts as a change just like
    // adding one.
    std::string key;
    for (const auto& root : roots) {
        key += (key.empty() ? "" : "\n") + root.id;
    }
    return key;
}

double folderTreeViewportHeight(std::size_t visibleRows, bool hasFormatCount,
                                std::optional<double> visibleScreenHeight) {
    // The screen sets the limit and the rows set the wish; the smaller wins. A 600-point screen
    // with formats leaves 600 - 220 - 94 = 286, and 10 rows want 384, so the tree is 286 high and
    // scrolls. On a 900-point screen the limit is capped at 540, and the same rows get their 384.
    // With no rows the height is 132.
    double available = visibleScreenHeight ? *visibleScreenHeight - 220 : 680;
    if (hasFormatCount) {
        available -= 94;
    }
    available = std::clamp(available, 220.0, 540.0);
    const double wanted = std::max(static_cast<double>(visibleRows) * 35 + 34, 132.0);
    return std::min(available, wanted);
}

std::vector<std::pair<std::string, int>> folderRootFormatRows(const FolderCount& count) {
    std::vector<std::pair<std::string, int>> rows;
    for (const auto& entry : count.extensionCounts) {
        // The name is upper-cased for the test, so "tmp" and "Tmp" are left out as well.
        if (entry.second >= 1 && text::uppercased(entry.first) != "TMP") {
            rows.push_back(entry);
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return text::compareLocalizedStandard(a.first, b.first) < 0;
    });
    for (auto& row : rows) {
        row.first = text::uppercased(row.first);
    }
    return rows;
}

int folderRootFormatTotal(const std::vector<std::pair<std::string, int>>& rows) {
    int total = 0;
    // Adds up just the rows it is given, so with the result of folderRootFormatRows the total
    // leaves out TMP files too.
    for (const auto& row : rows) {
        total += row.second;
    }
    return total;
}

int displayedSelectCount(const FolderNode& node) {
    // The two counts are never added: a matched count above 0 wins even when the folder's own
    // count is larger.
    return node.matchedSelectCount > 0 ? node.matchedSelectCount : node.selectCount;
}

}  // namespace lumora
