#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "storage/StoredFileWrite.h"

namespace lumora {

// The file steps the Scripter replaces its folders with. Every step that changes the disk goes
// through here, so that a test can make any one of them fail and check what is left behind.
//
// The Scripter folder is part of Lumora's data folder: every copy and write of a file into it
// goes by the one write rule of the data folder's stores.
class ScripterFileManager {
public:
    explicit ScripterFileManager(StoredFileWriting writing = {}) : writing_(std::move(writing)) {}
    virtual ~ScripterFileManager() = default;

    // Creates the folder and the folders above it; no error when it exists.
    virtual std::expected<void, std::string> createFolder(const std::filesystem::path& folder);
    // Copies a file or a folder with everything in it to a path where nothing exists yet (never
    // merges into an existing item). A link given as the source is followed; links inside a
    // folder are copied as links.
    virtual std::expected<void, std::string> copyItem(const std::filesystem::path& source,
                                                      const std::filesystem::path& target);
    // Renames an item to a path where nothing exists yet.
    virtual std::expected<void, std::string> moveItem(const std::filesystem::path& source,
                                                      const std::filesystem::path& target);
    // Removes the item with everything in it.
    virtual std::expected<void, std::string> removeItem(const std::filesystem::path& item);
    // Replaces the file's bytes in one step (a temporary file renamed over it).
    virtual std::expected<void, std::string> writeFile(const std::filesystem::path& file,
                                                       std::string_view bytes);

    // Reads.
    static bool itemExists(const std::filesystem::path& item);
    // The folder's entries in the order the file system lists them, hidden ones left out; a
    // missing or unreadable folder lists nothing.
    static std::vector<std::filesystem::path> visibleEntries(const std::filesystem::path& folder);

private:
    std::expected<void, std::string> copyByTheRule(const std::filesystem::path& source,
                                                   const std::filesystem::path& target) const;

    StoredFileWriting writing_;
};

}  // namespace lumora
