#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"

// Watching the folder a managed export writes into. The export script only starts Capture
// One's processing, so completion is found by polling the folder until the expected files are
// there, none is empty or still being written, and the list has stayed the same three polls in
// a row.

namespace lumora {

// One file as observed before an export.
struct ManagedExportFileState {
    // In bytes; 0 when it cannot be read.
    std::int64_t size = 0;
    // The distant past when it cannot be read.
    std::filesystem::file_time_type modificationDate = std::filesystem::file_time_type::min();

    bool operator==(const ManagedExportFileState&) const = default;
};

// The files of an export folder before an export, by path.
using ExportFolderSnapshot = std::map<std::string, ManagedExportFileState>;

// The entry counts as an exported file: a regular file whose name does not end with ".tmp",
// ".part", ".partial" or ".download" (any letter case), which exporters use while writing.
std::optional<std::filesystem::path> finishedExportFileURL(
    const std::filesystem::directory_entry& entry);

// Every finished file of the folder and its sub-folders, hidden ones skipped, in the file
// manager's order of their paths; empty when the folder cannot be listed.
std::vector<std::filesystem::path> exportFolderFiles(const std::filesystem::path& folder);

// Size and modification date of each finished file; files that cannot be read are left out.
ExportFolderSnapshot exportFolderSnapshot(const std::filesystem::path& folder);

inline constexpr double exportFilePollInterval = 0.25;

// The first `expectedCount` files of a folder emptied before the export, once they are all
// there, none empty and their paths and sizes unchanged over three polls; none at the
// deadline. Waits through the clock.
std::optional<std::vector<std::filesystem::path>> waitForExportFiles(
    platform::Clock& clock, const std::filesystem::path& folder, int expectedCount, double timeout);

// The same for a folder holding earlier exports: only files absent from the snapshot or whose
// size or date differs count, and their dates must hold still too.
std::optional<std::vector<std::filesystem::path>> waitForChangedExportFiles(
    platform::Clock& clock, const std::filesystem::path& folder,
    const ExportFolderSnapshot& snapshot, int expectedCount, double timeout);

// The wait allows 12 s per exported image, at least 20 s.
double exportWaitTimeout(int expectedCount);

}  // namespace lumora
