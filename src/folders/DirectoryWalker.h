#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumora::folders {

// What an entry is by its own status, links not followed: a symbolic link is neither a file
// nor a folder, so no walk ever enters or counts one.
enum class EntryKind { file, folder, other, unreadable };

struct DirectoryEntry {
    std::string name;
    EntryKind kind = EntryKind::unreadable;
    // Bytes of a regular file; 0 for everything else.
    std::int64_t size = 0;

    bool isHidden() const { return !name.empty() && name.front() == '.'; }
};

using DirectoryListing = std::vector<DirectoryEntry>;

// One folder's entries, read from disk; none when the folder cannot be opened or read.
std::optional<DirectoryListing> readDirectoryListing(const std::string& folderPath);

// The status of one path, links not followed: its kind (`unreadable` when the status cannot
// be read) and a regular file's size; the name is the path's last component.
DirectoryEntry entryAt(const std::string& path);

// Listings shared by the walks of one scan, so that a folder several counts and trees look at
// is read from disk once. Safe from several threads.
class ListingMemo {
public:
    using Listing = std::shared_ptr<const std::optional<DirectoryListing>>;
    Listing listing(const std::string& folderPath);

private:
    std::mutex mutex_;
    std::unordered_map<std::string, Listing> listings_;
};

struct WalkOptions {
    bool recursive = true;
    // Hidden entries (a leading ".") are visited and hidden folders entered.
    bool includeHidden = false;
};

// The one walk every folder operation goes through: each folder is listed once, entries are
// handed over in listing order, folders are entered after their own entries were visited.
// A folder that cannot be listed is reported to `onError` and the walk goes on.
class DirectoryWalker {
public:
    // `folderPath` is the folder holding the entry; `entryPath` is folderPath + "/" + name.
    // For a folder in a recursive walk, returning false keeps the walk out of it.
    using Visitor = std::function<bool(const std::string& folderPath, const std::string& entryPath,
                                       const DirectoryEntry& entry, int depth)>;
    using ErrorHandler = std::function<void(const std::string& folderPath)>;

    explicit DirectoryWalker(std::shared_ptr<ListingMemo> memo = nullptr)
        : memo_(std::move(memo)) {}

    bool sharesListings() const { return memo_ != nullptr; }
    // The folder's listing (through the memo when there is one).
    ListingMemo::Listing list(const std::string& folderPath) const;
    // False when the root itself could not be listed (then nothing was visited).
    bool walk(const std::string& root, WalkOptions options, const Visitor& visit,
              const ErrorHandler& onError = {}) const;

private:
    std::shared_ptr<ListingMemo> memo_;
};

}  // namespace lumora::folders
