#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/SavedAdjustmentReferences.h"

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

// The names a saved style may go by in Capture One's style list, most telling first, each once
// ignoring case and diacritics: its name, its file's name, the file's path below a "Lumora"
// folder joined as menus show it, its display name.
std::vector<std::string> styleNameCandidates(const SavedStyleReference& style);
// The listed name ends in a folder separator and the candidate, ignoring case.
bool styleNameHasSuffixComponent(std::string_view listedName, std::string_view candidate);
// The style identifier the file declares, in capitals; none when it declares none.
std::optional<std::string> styleUUID(const std::filesystem::path& file);

}  // namespace lumora
