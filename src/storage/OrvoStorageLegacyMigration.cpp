#include <algorithm>
#include <set>

#include "platform/Log.h"
#include "storage/OrvoStorage.h"
#include "storage/detail/FileErrors.h"
#include "storage/detail/FileItems.h"

namespace lumora {

namespace {

// Older releases kept the same layout under these names; the first that exists wins.
constexpr std::string_view legacyFolderNames[] = {"BriseledOrvo", "BriselOrvo"};

// What is at the path itself: a symbolic link is never followed, so that a link to a parent
// cannot make the walk endless and a link to "/" cannot copy the disk.
std::filesystem::file_type itemType(const std::filesystem::path& item) {
    std::error_code ignored;
    return std::filesystem::symlink_status(item, ignored).type();
}

}  // namespace

std::expected<void, std::string> OrvoStorage::migrateLegacyStorage(
    const std::filesystem::path& applicationSupportURL, const std::filesystem::path& rootURL,
    const StoredFileWriting& writing) {
    for (auto name : legacyFolderNames) {
        const auto legacyFolder = applicationSupportURL / name;
        if (!detail::somethingExists(legacyFolder)) {
            continue;
        }
        std::vector<std::filesystem::path> added;
        auto merged = mergeLegacyItem(legacyFolder, rootURL, writing, added);
        if (!merged) {
            // Refused part-way (a full disk): what this merge added goes again, newest first, so
            // that the root holds what it held before it and never half of the earlier data.
            // Removals need no room.
            for (auto item = added.rbegin(); item != added.rend(); ++item) {
                std::error_code ignored;
                std::filesystem::remove(*item, ignored);
            }
            log::line("Lumora storage migration failed, and nothing of it was kept: " +
                      merged.error());
        }
        return merged;
    }
    return {};
}

std::expected<void, std::string> OrvoStorage::mergeLegacyItem(
    const std::filesystem::path& source, const std::filesystem::path& target,
    const StoredFileWriting& writing, std::vector<std::filesystem::path>& added) {
    std::error_code error;
    const auto type = itemType(source);
    if (type == std::filesystem::file_type::directory) {
        const bool existed = detail::somethingExists(target);
        if (auto created = detail::createFolder(target); !created) {
            return created;
        }
        if (!existed) {
            added.push_back(target);
        }
        std::vector<std::filesystem::path> entries;
        for (std::filesystem::directory_iterator entry(source, error), end; !error && entry != end;
             entry.increment(error)) {
            if (!entry->path().filename().string().starts_with('.')) {
                entries.push_back(entry->path());
            }
        }
        if (error) {
            return std::unexpected(detail::describeFileError(source, error));
        }
        // By name, so that a merge that stops half-way stops at the same place every time.
        std::ranges::sort(entries);
        std::set<std::string> names;
        for (const auto& entry : entries) {
            names.insert(entry.filename().string());
        }
        // A start killed while copying leaves the temporary file of that copy; the copy itself
        // is made again because its target is still missing.
        platform::removeInterruptedWrites(
            target, [&](std::string_view name) { return names.contains(std::string(name)); });
        for (const auto& entry : entries) {
            if (auto merged = mergeLegacyItem(entry, target / entry.filename(), writing, added);
                !merged) {
                return merged;
            }
        }
        return {};
    }
    // Links, and whatever is neither a file nor a folder, are not part of the stored layout.
    if (type != std::filesystem::file_type::regular) {
        return {};
    }
    // The root's own copy always wins, whatever its age or content: every copy is whole, so a
    // file there is never the remains of a copy cut short.
    if (detail::somethingExists(target)) {
        return {};
    }
    if (auto created = detail::createFolder(target.parent_path()); !created) {
        return created;
    }
    auto copied = putStoredFile(target, writing, [&] {
        return platform::copyFileAtomically(source, target, writing.observer);
    });
    if (copied) {
        added.push_back(target);
    }
    return copied;
}

}  // namespace lumora
