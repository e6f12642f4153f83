/*
 * Builds a throwaway folder tree under one temporary root and hands back full paths as strings,
 * ready to pass to the code under test. Files, folders and links may be asked for in any order, as
 * missing parent folders are created on the way.
 */
#pragma once

#include <filesystem>
#include <string>

#include "support/TemporaryDirectory.h"

namespace lumora::testing {

// A folder tree the test builds on disk: files of a given size, folders, symbolic links.
class FolderTree {
public:
    std::string path(const std::string& relative = {}) const {
        // Joining an empty path would add a trailing separator, so the root is returned by itself.
        return relative.empty() ? root_.path().string() : (root_.path() / relative).string();
    }
    std::string file(const std::string& relative, std::size_t bytes = 1) const {
        const auto target = root_.path() / relative;
        std::filesystem::create_directories(target.parent_path());
        writeFile(target, std::string(bytes, 'x'));
        return target.string();
    }
    std::string folder(const std::string& relative) const {
        std::filesystem::create_directories(root_.path() / relative);
        return path(relative);
    }
    // The target goes into the link as given: a relative one is resolved from the link's own
    // folder, not from the root, and it may name nothing.
    std::string link(const std::string& relative, const std::string& target) const {
        std::filesystem::create_directories((root_.path() / relative).parent_path());
        std::filesystem::create_symlink(target, root_.path() / relative);
        return path(relative);
    }

private:
    TemporaryDirectory root_;
};

}  // namespace lumora::testing
