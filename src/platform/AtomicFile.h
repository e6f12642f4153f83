#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::platform {

// Told after each step of a write that replaces files, with the step's name and the item it
// concerns. Tests end the process there to check what a write cut short leaves behind; the
// application passes none.
using WriteStepObserver =
    std::function<void(std::string_view step, const std::filesystem::path& item)>;

// Replaces the file in one step: the bytes go to a temporary file beside it, are flushed to
// disk and renamed over the target, and the folder is flushed so that the rename survives a
// power cut. A reader sees the old file or the new one, never a part. On failure the error's
// description is returned, and the old file is left whole unless only the folder's flush
// failed (the new file is in place then, but may not outlast a power cut).
std::expected<void, std::string> writeFileAtomically(const std::filesystem::path& target,
                                                     std::string_view bytes,
                                                     const WriteStepObserver& observer = {});

// The same for a file that only its owner may read (0600), such as one naming a device's folders:
// the temporary file is created so, and the mode is never widened.
std::expected<void, std::string> writeOwnerOnlyFileAtomically(
    const std::filesystem::path& target, std::string_view bytes,
    const WriteStepObserver& observer = {});

// Copies a regular file by the same steps. The source is never reached through a symbolic
// link: a link, a folder or a device fails.
std::expected<void, std::string> copyFileAtomically(const std::filesystem::path& source,
                                                    const std::filesystem::path& target,
                                                    const WriteStepObserver& observer = {});

// Flushes the folder's entries to disk, so that items renamed or created in it stay so.
std::expected<void, std::string> syncFolder(const std::filesystem::path& folder);

// The name of the file a temporary file of the atomic writes was meant to replace, when the
// name has their form (".<file name>.XXXXXX"); a writer cut short leaves such a file behind.
std::optional<std::string> atomicWriteTargetName(std::string_view temporaryName);

// Removes the temporary files that atomic writes cut short left directly in the folder, for the
// target names the predicate accepts; nothing else is touched (links and folders of that form
// neither), and failures are ignored. Run it at start, before any writer of the folder runs.
void removeInterruptedWrites(const std::filesystem::path& folder,
                             const std::function<bool(std::string_view targetName)>& isOwnTarget);

// The most a stored file is read to. No record, listing or journal the application writes comes
// near it; a larger file is turned down for the cost of a look at its size.
inline constexpr std::uintmax_t storedFileByteLimit = 16 * 1024 * 1024;

// Why a file was not read.
enum class FileReadRefusal {
    missing,
    // A folder, a FIFO, a socket or a device: reading one may never end, or mean nothing.
    notRegularFile,
    tooLarge,
    failed,
};

// The whole of a regular file (reached through links too) of at most byteLimit bytes. Nothing
// at the path is ever waited on: a FIFO without a writer is turned down, not opened for good.
std::expected<std::string, FileReadRefusal> readRegularFile(
    const std::filesystem::path& path, std::uintmax_t byteLimit = storedFileByteLimit);

// The same, or no value when it is missing or cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

}  // namespace lumora::platform
