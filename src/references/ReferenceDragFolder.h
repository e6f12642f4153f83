#pragma once

#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "model/ReferenceFileAsset.h"

namespace lumora {

// Where reference files dragged out of the strip get their handed-in names: one private folder
// (mode 0700) per process, made at the first drag in $XDG_RUNTIME_DIR, else by mkdtemp in the
// temporary folder, and removed with everything in it when the process state goes away at
// quit. Never a fixed name in the shared temporary folder, where another user could prepare it.
class ReferenceDragFolder {
public:
    ReferenceDragFolder() = default;
    ~ReferenceDragFolder();
    ReferenceDragFolder(const ReferenceDragFolder&) = delete;
    ReferenceDragFolder& operator=(const ReferenceDragFolder&) = delete;

    // A copy of the stored file named after the entry's handed-in name (one plain file name),
    // in a sub-folder of the entry's identity that a later drag of it replaces; none when the
    // file is missing or the copy fails (logged).
    std::optional<std::filesystem::path> prepareReferenceDragFile(
        const ReferenceFileAsset& asset, const std::filesystem::path& fileURL);

    // The plain file name a dragged copy gets: the last component of the handed-in name, or
    // the stored file's when that is empty or no usable name ("." or "..").
    static std::string draggedFileName(const ReferenceFileAsset& asset,
                                       const std::filesystem::path& fileURL);

    // The folder, made on first use; for tests.
    std::expected<std::filesystem::path, std::string> folder();

private:
    std::mutex mutex_;
    std::optional<std::filesystem::path> folder_;
};

}  // namespace lumora
