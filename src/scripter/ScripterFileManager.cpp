/*
 * Performs the Scripter's file operations and reports failures as sentences that name the item,
 * not as exceptions. Copies and moves first refuse a target whose name is taken. Copies and byte
 * writes then go through the shared stored-file functions with the settings in writing_, while
 * creating folders, moving and removing act on the file system directly.
 */
#include "scripter/ScripterFileManager.h"

#include <fmt/format.h>

#include <system_error>

#include "platform/AtomicFile.h"

namespace lumora {

namespace {

// The action must be a past participle: "moved" with "/a/b.scpt" gives “b.scpt” couldn’t be moved,
// then the system's message.
std::string scripterFileManagerFailure(std::string_view action, const std::filesystem::path& item,
                                       const std::error_code& error) {
    return fmt::format("“{}” couldn’t be {}: {}.", item.filename().string(), action,
                       error.message());
}

std::expected<void, std::string> scripterFileManagerRefuseExisting(
    const std::filesystem::path& target) {
    if (ScripterFileManager::itemExists(target)) {
        return std::unexpected(fmt::format(
            "“{}” couldn’t be created because an item with the same name already exists.",
            target.filename().string()));
    }
    return {};
}

}  // namespace

std::expected<void, std::string> ScripterFileManager::createFolder(
    const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A link to a folder passes, as the check follows links. When something else holds the name
    // and no error was set, one is supplied so that the message gives a reason.
    if (error || !std::filesystem::is_directory(folder, error)) {
        if (!error) {
            error = std::make_error_code(std::errc::not_a_directory);
        }
        return std::unexpected(scripterFileManagerFailure("created", folder, error));
    }
    return {};
}

std::expected<void, std::string> ScripterFileManager::copyItem(
    const std::filesystem::path& source, const std::filesystem::path& target) {
    if (auto refused = scripterFileManagerRefuseExisting(target); !refused) {
        return refused;
    }
    return putStoredFile(target, writing_, [&] { return copyByTheRule(source, target); });
}

std::expected<void, std::string> ScripterFileManager::copyByTheRule(
    const std::filesystem::path& source, const std::filesystem::path& target) const {
    std::error_code error;
    // The file the user chose, even when they chose a link to it.
    const auto resolved = std::filesystem::canonical(source, error);
    if (error) {
        // Messages name the source as given, not what it resolves to: a link “a.scpt” to “b.scpt”
        // is reported as “a.scpt”.
        return std::unexpected(scripterFileManagerFailure("copied", source, error));
    }
    const auto status = std::filesystem::status(resolved, error);
    if (error) {
        return std::unexpected(scripterFileManagerFailure("copied", source, error));
    }
    if (std::filesystem::is_regular_file(status)) {
        if (auto copied = platform::copyFileAtomically(resolved, target, writing_.observer);
            !copied) {
            return std::unexpected(fmt::format("“{}” couldn’t be copied: {}",
                                               source.filename().string(), copied.error()));
        }
        return {};
    }
    // Sockets, pipes and devices end here.
    if (!std::filesystem::is_directory(status)) {
        return std::unexpected(fmt::format("“{}” couldn’t be copied: it is not a file or a folder.",
                                           source.filename().string()));
    }
    // Without copy_symlinks, links inside the folder would be followed and their targets' contents
    // copied in their place.
    std::filesystem::copy(
        resolved, target,
        std::filesystem::copy_options::recursive | std::filesystem::copy_options::copy_symlinks,
        error);
    if (error) {
        // A folder copy can stop halfway, so the partial target is removed. This relies on
        // copyItem having refused an existing target; otherwise earlier content would be deleted
        // too. The separate error code keeps the copy's own error for the message.
        std::error_code ignored;
        std::filesystem::remove_all(target, ignored);
        return std::unexpected(scripterFileManagerFailure("copied", source, error));
    }
    return {};
}

std::expected<void, std::string> ScripterFileManager::moveItem(
    const std::filesystem::path& source, const std::filesystem::path& target) {
    // Needed because a rename silently replaces an existing file.
    if (auto refused = scripterFileManagerRefuseExisting(target); !refused) {
        return refused;
    }
    std::error_code error;
    // A link is moved itself, not what it points to. A target on another file system makes this
    // fail; there is no fallback to copying.
    std::filesystem::rename(source, target, error);
    if (error) {
        return std::unexpected(scripterFileManagerFailure("moved", source, error));
    }
    return {};
}

std::expected<void, std::string> ScripterFileManager::removeItem(
    const std::filesystem::path& item) {
    std::error_code error;
    // A missing item counts as removed, since remove_all reports no error for it. Links are
    // deleted without touching their targets.
    std::filesystem::remove_all(item, error);
    if (error) {
        return std::unexpected(scripterFileManagerFailure("removed", item, error));
    }
    return {};
}

std::expected<void, std::string> ScripterFileManager::writeFile(const std::filesystem::path& file,
                                                                std::string_view bytes) {
    // A failed read does not end the step; its empty result is passed on with the new bytes.
    const auto existing = platform::readWholeFile(file);
    return writeStoredFile(writing_, file, bytes, existing);
}

bool ScripterFileManager::itemExists(const std::filesystem::path& item) {
    std::error_code error;
    // The link itself is examined, so a link whose target is gone still counts as an item and
    // blocks its name.
    return std::filesystem::exists(std::filesystem::symlink_status(item, error));
}

std::vector<std::filesystem::path> ScripterFileManager::visibleEntries(
    const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> entries;
    std::error_code error;
    std::filesystem::directory_iterator iterator(folder, error);
    if (error) {
        return entries;
    }
    for (const std::filesystem::directory_iterator end; iterator != end;
         iterator.increment(error)) {
        // A listing that fails midway keeps the entries read so far.
        if (error) {
            break;
        }
        const auto name = iterator->path().filename().string();
        if (!name.empty() && name.front() != '.') {
            entries.push_back(iterator->path());
        }
    }
    return entries;
}

}  // namespace lumora
