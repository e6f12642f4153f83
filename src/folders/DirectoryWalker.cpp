/*
 * Lists folders from disk and walks trees of them. The walk takes folders from a stack, gets each
 * listing through the optional memo, hands the entries to the visitor and stacks the subfolders it
 * agreed to enter. A listing is all or nothing: a folder that fails part way counts as unreadable,
 * which the walk reports before going on with the rest.
 */
#include "folders/DirectoryWalker.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <utility>

#include "folders/FolderPaths.h"

namespace lumora::folders {

namespace {

EntryKind kindOf(const struct stat& status) {
    if (S_ISREG(status.st_mode)) {
        return EntryKind::file;
    }
    if (S_ISDIR(status.st_mode)) {
        return EntryKind::folder;
    }
    return EntryKind::other;
}

// Lets the unique_ptr close the stream on every way out of the reading function, the failed read
// included.
struct DirectoryCloser {
    void operator()(DIR* directory) const { closedir(directory); }
};

}  // namespace

std::optional<DirectoryListing> readDirectoryListing(const std::string& folderPath) {
    std::unique_ptr<DIR, DirectoryCloser> directory(opendir(folderPath.c_str()));
    if (!directory) {
        return std::nullopt;
    }
    // The descriptor belongs to the stream and is closed with it, so it must not be closed
    // separately.
    const int descriptor = dirfd(directory.get());
    DirectoryListing entries;
    // readdir returns null both at the end and on failure, and only errno tells them apart, so it
    // has to be zero before each call.
    errno = 0;
    while (const dirent* found = readdir(directory.get())) {
        const std::string_view name(found->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        DirectoryEntry entry{.name = std::string(name)};
        // The directory's own type spares a status read for everything but regular files,
        // whose size is needed; file systems that do not fill it get the read.
        if (found->d_type == DT_DIR) {
            entry.kind = EntryKind::folder;
        } else if (found->d_type != DT_REG && found->d_type != DT_UNKNOWN) {
            entry.kind = EntryKind::other;
        } else {
            struct stat status {};
            // The name is looked up relative to the open folder, and a link is not followed, so it
            // ends up as `other`. If the status cannot be read, the entry is still listed, as
            // `unreadable` with size 0.
            if (fstatat(descriptor, found->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0) {
                entry.kind = kindOf(status);
                if (entry.kind == EntryKind::file) {
                    entry.size = static_cast<std::int64_t>(status.st_size);
                }
            }
        }
        entries.push_back(std::move(entry));
        // A failed status read above may have set errno, which the check after the loop would take
        // for a failed listing.
        errno = 0;
    }
    if (errno != 0) {
        return std::nullopt;
    }
    return entries;
}

DirectoryEntry entryAt(const std::string& path) {
    DirectoryEntry entry{.name = lastPathComponent(path)};
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0) {
        entry.kind = kindOf(status);
        if (entry.kind == EntryKind::file) {
            entry.size = static_cast<std::int64_t>(status.st_size);
        }
    }
    return entry;
}

ListingMemo::Listing ListingMemo::listing(const std::string& folderPath) {
    {
        std::lock_guard lock(mutex_);
        if (auto found = listings_.find(folderPath); found != listings_.end()) {
            return found->second;
        }
    }
    // Read outside the lock: another walk may read the same folder meanwhile, and the first
    // stored listing wins.
    auto read =
        std::make_shared<const std::optional<DirectoryListing>>(readDirectoryListing(folderPath));
    std::lock_guard lock(mutex_);
    // emplace leaves an existing entry alone and returns it, so callers racing on one folder share
    // one listing. A failed read is stored too, as an empty optional, and is not tried again by
    // this memo.
    return listings_.emplace(folderPath, std::move(read)).first->second;
}

ListingMemo::Listing DirectoryWalker::list(const std::string& folderPath) const {
    if (memo_) {
        return memo_->listing(folderPath);
    }
    return std::make_shared<const std::optional<DirectoryListing>>(
        readDirectoryListing(folderPath));
}

bool DirectoryWalker::walk(const std::string& root, WalkOptions options, const Visitor& visit,
                           const ErrorHandler& onError) const {
    struct Pending {
        std::string path;
        int depth = 0;
    };
    std::vector<Pending> pending{{root, 0}};
    bool rootListed = false;
    while (!pending.empty()) {
        // Moved into locals before the pop destroys the element; later pushes may reallocate the
        // stack without touching them.
        auto [folder, depth] = std::move(pending.back());
        pending.pop_back();
        const auto listing = list(folder);
        // The pointer is to an optional, so one dereference asks whether the folder was read and
        // two reach its entries.
        if (!*listing) {
            if (onError) {
                onError(folder);
            }
            continue;
        }
        if (depth == 0) {
            rootListed = true;
        }
        std::vector<Pending> subfolders;
        for (const auto& entry : **listing) {
            if (!options.includeHidden && entry.isHidden()) {
                continue;
            }
            auto entryPath = joinedPath(folder, entry.name);
            // The visitor runs for folders in a flat walk as well, but its answer then has no
            // effect. Entries directly in the root get depth 0.
            const bool enter = visit(folder, entryPath, entry, depth);
            if (options.recursive && enter && entry.kind == EntryKind::folder) {
                subfolders.push_back({std::move(entryPath), depth + 1});
            }
        }
        // Depth first in listing order: the stack takes the subfolders back to front.
        for (auto it = subfolders.rbegin(); it != subfolders.rend(); ++it) {
            // With a and b in the root, b is pushed first and a is popped next, so everything
            // below a is visited before the contents of b.
            pending.push_back(std::move(*it));
        }
    }
    // Stays true when only a deeper folder failed; such gaps are known through `onError` alone.
    return rootListed;
}

}  // namespace lumora::folders
