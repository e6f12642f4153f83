#include "folders/ApprovedRoots.h"

#include <ranges>

#include "folders/FolderPaths.h"

namespace lumora {

namespace {

bool hasParentComponent(std::string_view path) {
    for (const auto part : std::views::split(path, '/')) {
        if (std::string_view(part.begin(), part.end()) == "..") {
            return true;
        }
    }
    return false;
}

}  // namespace

bool pathIsWithinApprovedRoots(std::string_view path, const std::vector<std::string>& roots) {
    if (!path.starts_with('/') || path.find('\0') != std::string_view::npos ||
        hasParentComponent(path)) {
        return false;
    }
    const auto candidate = folders::resolvedPath(path);
    for (const auto& root : roots) {
        if (!root.starts_with('/') || root == "/" || root.find('\0') != std::string::npos) {
            continue;
        }
        const auto resolvedRoot = folders::resolvedPath(root);
        if (resolvedRoot == "/") {
            continue;
        }
        if (folders::isWithinFolder(candidate, resolvedRoot)) {
            return true;
        }
    }
    return false;
}

}  // namespace lumora
