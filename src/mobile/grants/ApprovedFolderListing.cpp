/*
 * Builds a tree of folder nodes for the approved roots, reading directories on demand instead of
 * walking whole disks. The requested path is first checked against the roots and becomes the
 * target that steers the recursion. Each node is then listed only if it is a root or leads to that
 * target, and each listed name is checked against the roots again. Nothing is cached between
 * calls.
 */
#include "mobile/grants/ApprovedFolderListing.h"

#include <filesystem>
#include <system_error>

#include "folders/ApprovedRoots.h"
#include "folders/FolderPaths.h"

namespace lumora::mobile {

namespace {

// Folders this deep below a root are marked loaded but never read.
constexpr int kDeepestListedLevel = 64;

std::vector<std::string> listedSubfolderNames(const std::string& folder,
                                              const std::vector<std::string>& roots) {
    std::vector<std::string> names;
    std::error_code error;
    // The error-code forms keep an unreadable folder from throwing. A failure to open gives an
    // empty list; one part-way ends the loop and keeps the names found so far.
    for (std::filesystem::directory_iterator entries(folder, error), end; !error && entries != end;
         entries.increment(error)) {
        const auto name = entries->path().filename().string();
        std::error_code statusError;
        // Reads the entry itself and not what it points to, so a link to a directory is not a
        // directory here and is skipped.
        const auto status = entries->symlink_status(statusError);
        if (statusError || name.starts_with('.') || !std::filesystem::is_directory(status)) {
            continue;
        }
        if (pathIsWithinApprovedRoots(folders::joinedPath(folder, name), roots)) {
            names.push_back(name);
        }
    }
    folders::sortByFinderOrder(names);
    return names;
}

// With root /a and target /a/b/c, the node for /a lists its children, b is listed in turn because
// the target lies inside it, and the siblings of b stay unloaded leaves.
OrvoHelperFolderNode makeApprovedFolderNode(const std::string& folder, int depth,
                                            const std::optional<std::string>& target,
                                            const std::vector<std::string>& roots) {
    const auto path = folders::resolvedPath(folder);
    OrvoHelperFolderNode node{.id = path,
                              .name = folders::lastPathComponent(path),
                              .path = path,
                              .countsAvailable = false,
                              .childrenLoaded = false};
    const bool onTheWay = target && folders::isWithinFolder(*target, path);
    if (depth == 0 || onTheWay) {
        node.childrenLoaded = true;
        // A folder at depth 63 is still read and gives children at depth 64; there the recursion
        // stops, which bounds the stack.
        if (depth < kDeepestListedLevel) {
            for (const auto& name : listedSubfolderNames(path, roots)) {
                node.children.push_back(makeApprovedFolderNode(folders::joinedPath(path, name),
                                                               depth + 1, target, roots));
            }
        }
    }
    return node;
}

}  // namespace

std::vector<OrvoHelperFolderNode> listApprovedFolder(const std::vector<std::string>& roots,
                                                     const std::optional<std::string>& path) {
    std::optional<std::string> target;
    // A path outside the roots is ignored, not refused: the caller still gets the roots with their
    // direct children.
    if (path && pathIsWithinApprovedRoots(*path, roots)) {
        target = folders::resolvedPath(*path);
    }
    std::vector<OrvoHelperFolderNode> nodes;
    for (const auto& root : roots) {
        if (pathIsWithinApprovedRoots(root, roots)) {
            nodes.push_back(makeApprovedFolderNode(root, 0, target, roots));
        }
    }
    return nodes;
}

}  // namespace lumora::mobile
