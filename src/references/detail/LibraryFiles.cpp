/*
 * Path and file helpers for libraries that keep files on disk. Paths are compared as normalised
 * text, without looking at the disk, while the queries use the error-code forms of the filesystem
 * calls, so a failed query becomes a plain answer instead of an exception. Writes and copies go
 * through the shared stored-file functions and return a failure as text, which can then be sorted
 * into disk-wide and single-file problems.
 */
#include "references/detail/LibraryFiles.h"

#include "platform/AtomicFile.h"
#include "storage/StorageWriteFailure.h"
#include "storage/StoredFileWrite.h"
#include "storage/detail/FileErrors.h"

namespace lumora::detail {

// The normalisation is lexical: symbolic links are not followed. It keeps a trailing separator, so
// "/a/b/" is trimmed afterwards, while the size check leaves the root "/" whole.
std::string resolvedPathText(const std::filesystem::path& path) {
    auto text = path.lexically_normal().string();
    while (text.size() > 1 && text.ends_with('/')) {
        text.pop_back();
    }
    return text;
}

// The separator added to the folder keeps "/a/library/x" from counting as inside "/a/lib". The
// root already ends in one. An item such as "/a/lib/../x" is normalised to "/a/x" first and so
// lies outside.
bool liesInside(const std::filesystem::path& folder, const std::filesystem::path& item) {
    auto prefix = resolvedPathText(folder);
    if (prefix != "/") {
        prefix += "/";
    }
    const auto resolved = resolvedPathText(item);
    return resolved.size() > prefix.size() && resolved.starts_with(prefix);
}

bool fileExists(const std::filesystem::path& item) {
    std::error_code error;
    return std::filesystem::exists(item, error) && !error;
}

bool isFolder(const std::filesystem::path& item) {
    std::error_code error;
    return std::filesystem::is_directory(item, error) && !error;
}

std::optional<std::int64_t> fileByteCount(const std::filesystem::path& file) {
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // On failure the size is the largest unsigned value, so the error must be checked before the
    // conversion.
    if (error) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(size);
}

std::string lastPathComponent(std::string_view path) {
    while (path.size() > 1 && path.ends_with('/')) {
        path.remove_suffix(1);
    }
    const auto slash = path.rfind('/');
    // The root has no component after its slash and is returned as it is; so is a path without a
    // slash.
    if (slash == std::string_view::npos || path == "/") {
        return std::string(path);
    }
    return std::string(path.substr(slash + 1));
}

// The folder is created first, then the former bytes are read and passed on, because the decision
// to keep them aside needs both them and the readability check.
std::expected<void, std::string> writeLibraryFile(
    const std::filesystem::path& target, std::string_view bytes,
    const std::function<bool(std::string_view bytes)>& isReadable,
    const StoredFileWriting& writing) {
    if (auto created = createFolder(target.parent_path()); !created) {
        return created;
    }
    const auto existing = platform::readWholeFile(target);
    return writeStoredFile(writing, target, bytes, existing, isReadable);
}

// The destination is removed before the copy begins, so source and destination must not be the
// same file.
std::expected<void, std::string> copyFileReplacing(const std::filesystem::path& source,
                                                   const std::filesystem::path& destination,
                                                   const StoredFileWriting& writing) {
    std::error_code error;
    // The link's own status is read, so a link that leads nowhere is also found and removed;
    // copy_file without options refuses an existing destination. Removing a link leaves its target
    // alone, but a folder goes with its contents.
    if (std::filesystem::exists(std::filesystem::symlink_status(destination, error))) {
        std::filesystem::remove_all(destination, error);
        if (error) {
            return std::unexpected(describeFileError(destination, error));
        }
    }
    return putStoredFile(destination, writing, [&]() -> std::expected<void, std::string> {
        std::error_code copyError;
        std::filesystem::copy_file(source, destination, copyError);
        if (copyError) {
            // A copy cut short by the disk leaves no part of itself.
            std::error_code ignored;
            std::filesystem::remove(destination, ignored);
            return std::unexpected(describeFileError(source, copyError));
        }
        return {};
    });
}

// A missing permission counts as the one file's problem, so it does not speak against trying
// further copies.
bool isDiskRefusal(const std::string& failure) {
    switch (storageWriteProblem(failure)) {
        case StorageWriteProblem::diskFull:
        case StorageWriteProblem::quotaExceeded:
        case StorageWriteProblem::readOnly:
        case StorageWriteProblem::heldByAnotherLumora:
            return true;
        case StorageWriteProblem::notPermitted:
        case StorageWriteProblem::other:
            break;
    }
    return false;
}

void removeQuietly(const std::filesystem::path& item) {
    std::error_code ignored;
    std::filesystem::remove_all(item, ignored);
}

}  // namespace lumora::detail
