// What a preset load replaces, kept as it stood before the load wrote anything, so that a load
// the disk refused part-way ends where it began.

#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/Log.h"
#include "storage/OrvoStorage.h"
#include "storage/detail/FileErrors.h"

namespace lumora {

namespace {

namespace fs = std::filesystem;

// The root's folders no load writes: the presets it reads (and this keep), the logs, the bug
// reports and the exports on their way out.
bool isOutsideTheLoad(const fs::path& relative) {
    // Only the first path component is compared: "logs/today.txt" is outside, while
    // "settings/logs" is not.
    static constexpr std::array<std::string_view, 4> untouched{"profiles", "logs", "BugReports",
                                                               "AirDrop"};
    const auto first = relative.begin()->string();
    for (auto name : untouched) {
        if (first == name) {
            return true;
        }
    }
    return false;
}

// Every file (and link) under the root that a load may replace, relative to the root.
std::expected<std::vector<fs::path>, std::string> filesOfTheLoad(const fs::path& root) {
    std::vector<fs::path> files;
    std::error_code error;
    fs::recursive_directory_iterator entry(root, fs::directory_options::none, error), end;
    for (; !error && entry != end; entry.increment(error)) {
        const auto relative = entry->path().lexically_relative(root);
        if (isOutsideTheLoad(relative)) {
            // Stops the walk from descending into an excluded top-level folder, so its contents
            // are never visited.
            if (entry.depth() == 0) {
                entry.disable_recursion_pending();
            }
            continue;
        }
        // Kept apart from the walk's own error, which would end the loop if it were set here.
        std::error_code typeError;
        const auto type = entry->symlink_status(typeError).type();
        // Links are listed as themselves, even when they point to a folder. Folders are not
        // listed, so an empty one leaves no trace in the result.
        if (!typeError && type != fs::file_type::directory) {
            files.push_back(relative);
        }
    }
    // A walk cut short returns an error and not a partial list: putRootBackFrom removes whatever
    // the kept list lacks, so a short list would cost files.
    if (error) {
        return std::unexpected(detail::describeFileError(root, error));
    }
    return files;
}

// A second name for the file, which costs no room for its bytes; where the file system has no
// such names, a copy.
std::expected<void, std::string> keepUnder(const fs::path& file, const fs::path& kept) {
    if (auto created = detail::createFolder(kept.parent_path()); !created) {
        return created;
    }
    // Both names share the same bytes on disk. The kept one holds the old content only as long as
    // writers replace the file under its name instead of changing it in place.
    if (::link(file.c_str(), kept.c_str()) == 0) {
        return {};
    }
    // Saved at once, because later library calls may overwrite errno.
    const int linkError = errno;
    // These three codes mean that a link cannot be made here at all, so a copy is tried; any other
    // code is a real failure.
    if (linkError != EPERM && linkError != EXDEV && linkError != EOPNOTSUPP) {
        return std::unexpected("\"" + file.string() + "\": " + std::strerror(linkError));
    }
    std::error_code error;
    fs::copy(file, kept, fs::copy_options::copy_symlinks, error);
    if (error) {
        return std::unexpected(detail::describeFileError(file, error));
    }
    return {};
}

}  // namespace

namespace {

// The result becomes part of a folder name that putBackEditsCutShort looks for in a later run, so
// a changed word would hide a folder left by an earlier one.
std::string keptEditName(KeptRootEdit edit) {
    switch (edit) {
        case KeptRootEdit::addingSet:
            return "adding-set";
        case KeptRootEdit::clearingSettings:
            return "clearing-settings";
    }
    return "editing";
}

}  // namespace

std::filesystem::path OrvoStorage::keptBeforePresetLoadURL(int workspace) const {
    // Workspace 3 gives ".loading-workspace-3-before". It sits in the presets folder, which the
    // file walk skips, so a keep does not end up inside itself.
    return profilesURL_ / (".loading-workspace-" + std::to_string(workspace) + "-before");
}

std::filesystem::path OrvoStorage::keptBeforeEditURL(KeptRootEdit edit) const {
    return profilesURL_ / ("." + keptEditName(edit) + "-before");
}

std::expected<void, std::string> OrvoStorage::keepRootBeforePresetLoad(int workspace) {
    return keepRootIn(keptBeforePresetLoadURL(workspace));
}

bool OrvoStorage::hasRootKeptBeforePresetLoad(int workspace) const {
    // A folder that cannot be examined counts as not kept; the error goes no further.
    std::error_code error;
    return fs::is_directory(keptBeforePresetLoadURL(workspace), error);
}

std::expected<void, std::string> OrvoStorage::restoreRootBeforePresetLoad(int workspace) {
    // Success also removes the kept folder, so no separate drop is needed afterwards.
    return putRootBackFrom(keptBeforePresetLoadURL(workspace));
}

void OrvoStorage::dropRootKeptBeforePresetLoad(int workspace) {
    dropKeptRoot(keptBeforePresetLoadURL(workspace));
}

std::expected<void, std::string> OrvoStorage::keepRootBeforeEdit(KeptRootEdit edit) {
    return keepRootIn(keptBeforeEditURL(edit));
}

std::expected<void, std::string> OrvoStorage::putRootBackBeforeEdit(KeptRootEdit edit) {
    return putRootBackFrom(keptBeforeEditURL(edit));
}

void OrvoStorage::dropRootKeptBeforeEdit(KeptRootEdit edit) {
    dropKeptRoot(keptBeforeEditURL(edit));
}

void OrvoStorage::putBackEditsCutShort() {
    // A crash came between the edit's first write and its end: the root goes back to where the
    // edit began, which is whole, where what the edit wrote may be half of it.
    for (auto edit : {KeptRootEdit::addingSet, KeptRootEdit::clearingSettings}) {
        std::error_code error;
        // The folder left on disk is the sign that the edit did not finish, since a completed edit
        // drops it.
        if (!fs::is_directory(keptBeforeEditURL(edit), error)) {
            continue;
        }
        if (putRootBackFrom(keptBeforeEditURL(edit))) {
            log::line("Lumora put back what an edit cut short had changed: " + keptEditName(edit));
        }
    }
}

// Builds a mirror of the root's replaceable files under the kept folder, with the same relative
// paths. Success is reported only after the last file is in place, and a failure on the way
// removes the partial mirror.
std::expected<void, std::string> OrvoStorage::keepRootIn(const std::filesystem::path& kept) {
    requireMainThread();
    // Leftovers of an earlier keep would mix with this one, and linking onto an existing name
    // fails.
    removeQuietly(kept);
    auto fail = [&](const std::string& description) -> std::expected<void, std::string> {
        removeQuietly(kept);
        log::line("Lumora storage write failed: " + description);
        return recordWriteFailure(kept, description);
    };
    // A refusal is returned as it is, without going through fail, so nothing is logged or recorded
    // here.
    if (auto admitted = admitChange(kept); !admitted) {
        return admitted;
    }
    if (writeFault_) {
        if (auto error = writeFault_(kept)) {
            return fail("\"" + kept.string() + "\": " + std::strerror(*error));
        }
    }
    if (auto created = detail::createFolder(kept); !created) {
        return fail(created.error());
    }
    const auto files = filesOfTheLoad(rootURL_);
    if (!files) {
        return fail(files.error());
    }
    for (const auto& relative : *files) {
        if (auto linked = keepUnder(rootURL_ / relative, kept / relative); !linked) {
            return fail(linked.error());
        }
    }
    // Comes before success is reported, so that the caller's first change follows the sync of the
    // folder holding the keep.
    if (auto synced = platform::syncFolder(profilesURL_); !synced) {
        return fail(synced.error());
    }
    step("root kept", kept);
    return {};
}

// Makes the root's file set match the kept one. With a and b kept and b and c present now, c is
// removed, then a and b are renamed into place.
std::expected<void, std::string> OrvoStorage::putRootBackFrom(const std::filesystem::path& kept) {
    requireMainThread();
    if (auto admitted = admitChange(kept); !admitted) {
        return admitted;
    }
    const auto keptFiles = filesOfTheLoad(kept);
    const auto current = filesOfTheLoad(rootURL_);
    // Both lists must be complete before anything is touched; if either walk failed, the root
    // stays as it is.
    if (!keptFiles || !current) {
        const auto description = !keptFiles ? keptFiles.error() : current.error();
        log::line("Lumora could not put the data folder back: " + description);
        return std::unexpected(description);
    }
    const std::set<fs::path> before(keptFiles->begin(), keptFiles->end());
    // Renames and removals only: none needs room on the disk.
    for (const auto& relative : *current) {
        // Removals come before the renames, because a new file may stand where a kept path needs a
        // folder: "x" has to go before "x/y" can return.
        if (!before.contains(relative)) {
            std::error_code error;
            fs::remove(rootURL_ / relative, error);
            if (error) {
                const auto description = detail::describeFileError(rootURL_ / relative, error);
                log::line("Lumora could not put the data folder back: " + description);
                return std::unexpected(description);
            }
        }
    }
    for (const auto& relative : before) {
        std::error_code error;
        fs::create_directories((rootURL_ / relative).parent_path(), error);
        // The rename resets the error left by creating the folder, and fails itself if that folder
        // is missing. For a file that never changed, both names are still links to the same data;
        // the rename then succeeds without doing anything, and the kept name goes with the folder
        // below.
        fs::rename(kept / relative, rootURL_ / relative, error);
        if (error) {
            const auto description = detail::describeFileError(rootURL_ / relative, error);
            log::line("Lumora could not put the data folder back: " + description);
            return std::unexpected(description);
        }
        step("file put back", rootURL_ / relative);
    }
    // The folders are synced before the keep is dropped; a sync that fails does not undo the
    // restore.
    for (const auto& relative : before) {
        (void)platform::syncFolder((rootURL_ / relative).parent_path());
    }
    dropKeptRoot(kept);
    return {};
}

void OrvoStorage::dropKeptRoot(const std::filesystem::path& kept) {
    requireMainThread();
    std::error_code error;
    // With no kept folder this does nothing, so a caller may drop without checking first.
    if (!fs::is_directory(kept, error)) {
        return;
    }
    removeQuietly(kept);
    (void)platform::syncFolder(profilesURL_);
    step("root kept dropped", kept);
}

}  // namespace lumora
