#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/AtomicFile.h"
#include "storage/StoredFileWrite.h"

namespace lumora::detail {

// The path with "." and ".." resolved and no trailing separator.
std::string resolvedPathText(const std::filesystem::path& path);

// Whether the item, resolved, lies below the folder (never the folder itself). Entries whose
// stored path leads elsewhere are never deleted by a library.
bool liesInside(const std::filesystem::path& folder, const std::filesystem::path& item);

// Whether anything is found at the path (a link is followed).
bool fileExists(const std::filesystem::path& item);

// Whether the path names a folder; a path whose kind cannot be read counts as a file, so that
// its copy says what is wrong.
bool isFolder(const std::filesystem::path& item);

// The regular file's size, none when it cannot be read.
std::optional<std::int64_t> fileByteCount(const std::filesystem::path& file);

// The last path component, trailing separators ignored ("/a/b/" gives "b").
std::string lastPathComponent(std::string_view path);

// Writes a library's one file whole by the stores' one rule (writeStoredFile), creating its
// folder: a former file that does not decode is kept aside first (it read as empty, and the new
// bytes hold none of it); when that cannot be done nothing is written and the failure is
// returned.
std::expected<void, std::string> writeLibraryFile(
    const std::filesystem::path& target, std::string_view bytes,
    const std::function<bool(std::string_view bytes)>& isReadable,
    const StoredFileWriting& writing = {});

// Copies the file (following a link to it) over whatever lies at the destination, by the one
// write rule when the destination is a library's (none: a folder of the drag's own).
std::expected<void, std::string> copyFileReplacing(const std::filesystem::path& source,
                                                   const std::filesystem::path& destination,
                                                   const StoredFileWriting& writing = {});

// Whether a copy's failure is the destination disk's (full, out of quota, read-only, or the data
// folder no longer this run's) rather than the one file's: every further copy would fail too.
bool isDiskRefusal(const std::string& failure);

// Removes a file or folder, ignoring a failure.
void removeQuietly(const std::filesystem::path& item);

}  // namespace lumora::detail
