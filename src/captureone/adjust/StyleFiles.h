#pragma once

#include <filesystem>
#include <vector>

// Capture One's style files on disk: ".costyle" files below its Styles folder, which its Custom
// Styles menu lists folder by folder.

namespace lumora {

// The folder's entries other than hidden ones, in name order; empty when it cannot be listed.
std::vector<std::filesystem::directory_entry> visibleFolderEntries(
    const std::filesystem::path& folder);

// The file's extension is "costyle" in any letter case.
bool isStyleFile(const std::filesystem::path& file);

// Every style file below the folder, each folder's entries in name order and its sub-folders
// where they stand among them; hidden files and folders are skipped.
std::vector<std::filesystem::path> styleFilesBelow(const std::filesystem::path& folder);

}  // namespace lumora
