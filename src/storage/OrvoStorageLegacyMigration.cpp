#include <algorithm>

#include "platform/Log.h"
#include "storage/OrvoStorage.h"
#include "storage/detail/FileErrors.h"

namespace lumora {

namespace {

// Older releases kept the same layout under these names; the first that exists wins.
constexpr std::string_view legacyFolderNames[] = {"BriseledOrvo", "BriselOrvo"};

bool somethingExists(const std::filesystem::path& item) {
    std::error_code ignored;
    return std::filesystem::exists(item, ignored);
}

}  // namespace

void OrvoStorage::migrateLegacyStorage(const std::filesystem::path& applicationSupportURL,
                                       const std::filesystem::path& rootURL) {
    for (auto name : legacyFolderNames) {
        const auto legacyFolder = applicationSupportURL / name;
        if (!somethingExists(legacyFolder)) {
            continue;
        }
        if (auto merged = mergeLegacyItem(legacyFolder, rootURL); !merged) {
            log::line("Lumora storage migration failed: " + merged.error());
        }
        return;
    }
}

std::expected<void, std::string> OrvoStorage::mergeLegacyItem(const std::filesystem::path& source,
                                                              const std::filesystem::path& target) {
    std::error_code error;
    if (!somethingExists(source)) {
        return {};
    }
    if (std::filesystem::is_directory(source, error)) {
        if (auto created = detail::createFolder(target); !created) {
            return created;
        }
        std::vector<std::filesystem::path> entries;
        for (std::filesystem::directory_iterator entry(source, error), end; !error && entry != end;
             entry.increment(error)) {
            entries.push_back(entry->path());
        }
        if (error) {
            return std::unexpected(detail::describeFileError(source, error));
        }
        // By name, so that a merge that stops half-way stops at the same place every time.
        std::ranges::sort(entries);
        for (const auto& entry : entries) {
            const auto name = entry.filename();
            if (name.string().starts_with('.')) {
                continue;
            }
            if (auto merged = mergeLegacyItem(entry, target / name); !merged) {
                return merged;
            }
        }
        return {};
    }
    // The root's own copy always wins, whatever its age or content.
    if (std::filesystem::exists(std::filesystem::symlink_status(target, error))) {
        return {};
    }
    if (auto created = detail::createFolder(target.parent_path()); !created) {
        return created;
    }
    if (!std::filesystem::copy_file(source, target, error)) {
        return std::unexpected(detail::describeFileError(target, error));
    }
    return {};
}

}  // namespace lumora
