#include "folders/ApprovedRoots.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <ranges>

#include "folders/FolderPaths.h"

namespace lumora {

namespace {

bool approvedRootsHasParentComponent(std::string_view path) {
    for (const auto part : std::views::split(path, '/')) {
        if (std::string_view(part.begin(), part.end()) == "..") {
            return true;
        }
    }
    return false;
}

// The standardized path with every symbolic link resolved as far as the path exists; a tail
// that does not exist is appended as it stands. None when a part exists but cannot be resolved
// (a dangling link, a loop of links, a folder that cannot be searched): where it leads is not
// known, so it can never count as inside a folder.
std::optional<std::string> approvedRootsResolved(std::string_view path) {
    std::string existing = folders::standardized(path);
    std::string tail;
    for (;;) {
        const std::unique_ptr<char, decltype(&free)> resolved(realpath(existing.c_str(), nullptr),
                                                              &free);
        if (resolved) {
            return tail.empty() ? std::string(resolved.get())
                                : folders::joinedPath(resolved.get(), tail);
        }
        struct stat status {};
        if (existing == "/" || existing.empty() || ::lstat(existing.c_str(), &status) == 0 ||
            errno != ENOENT) {
            return std::nullopt;
        }
        const auto name = folders::lastPathComponent(existing);
        tail = tail.empty() ? name : name + "/" + tail;
        existing = folders::parentPath(existing);
    }
}

}  // namespace

bool pathIsWithinApprovedRoots(std::string_view path, const std::vector<std::string>& roots) {
    if (!path.starts_with('/') || path.find('\0') != std::string_view::npos ||
        approvedRootsHasParentComponent(path)) {
        return false;
    }
    const auto candidate = approvedRootsResolved(path);
    if (!candidate) {
        return false;
    }
    for (const auto& root : roots) {
        if (!root.starts_with('/') || root == "/" || root.find('\0') != std::string::npos) {
            continue;
        }
        const auto resolvedRoot = approvedRootsResolved(root);
        if (!resolvedRoot || *resolvedRoot == "/") {
            continue;
        }
        if (folders::isWithinFolder(*candidate, *resolvedRoot)) {
            return true;
        }
    }
    return false;
}

}  // namespace lumora
