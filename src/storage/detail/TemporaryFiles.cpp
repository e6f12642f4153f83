/*
 * Walks one folder without descending, traces each name back to its target through
 * atomicWriteTargetName and deletes the regular files whose target the predicate accepts.
 */
#include "storage/detail/TemporaryFiles.h"

#include <vector>

#include "platform/AtomicFile.h"

namespace lumora::detail {

void removeTemporaryFilesOf(const std::filesystem::path& folder,
                            const std::function<bool(std::string_view fileName)>& isOwnFile) {
    std::error_code error;
    // Collected first and removed after the walk, as deleting entries during it leaves unspecified
    // what the iterator still visits.
    std::vector<std::filesystem::path> stale;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const auto target = platform::atomicWriteTargetName(entry->path().filename().string());
        if (target && isOwnFile(*target) &&
            entry->symlink_status(error).type() == std::filesystem::file_type::regular) {
            stale.push_back(entry->path());
        }
    }
    for (const auto& file : stale) {
        std::filesystem::remove(file, error);
    }
}

}  // namespace lumora::detail
