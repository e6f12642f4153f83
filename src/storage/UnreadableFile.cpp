/*
 * Keeps files that could not be read or decoded under a free ".unreadable" name next to the
 * original, either as a copy of given bytes or by renaming the file itself. Both ways choose the
 * name through freeUnreadableName and log the result.
 */
#include "storage/UnreadableFile.h"

#include "platform/Log.h"
#include "storage/detail/FileErrors.h"

namespace lumora {

namespace {

constexpr std::string_view unreadableSuffix = ".unreadable";

// For "a.json" the names tried are "a.json.unreadable", "a.json.unreadable-2",
// "a.json.unreadable-3" and so on. Links are not followed, so a dangling one counts as taken.
std::filesystem::path freeUnreadableName(const std::filesystem::path& target) {
    const auto base = target.string() + std::string(unreadableSuffix);
    std::filesystem::path candidate = base;
    std::error_code ignored;
    for (int number = 2;
         std::filesystem::exists(std::filesystem::symlink_status(candidate, ignored)); ++number) {
        candidate = base + "-" + std::to_string(number);
    }
    return candidate;
}

std::filesystem::path loggedKeptFile(const std::filesystem::path& kept) {
    log::line("Lumora storage kept an unreadable file as " + kept.filename().string());
    return kept;
}

}  // namespace

// The last marker is cut, so a copy of a kept copy loses one layer: "a.unreadable.unreadable-2"
// gives "a.unreadable".
std::string_view keptForName(std::string_view name) {
    const auto marker = name.rfind(unreadableSuffix);
    return marker == std::string_view::npos ? name : name.substr(0, marker);
}

std::expected<std::filesystem::path, std::string> keepUnreadableCopy(
    const std::filesystem::path& target, std::string_view bytes,
    const platform::WriteStepObserver& observer) {
    const auto kept = freeUnreadableName(target);
    if (auto copied = platform::writeFileAtomically(kept, bytes, observer); !copied) {
        return std::unexpected(copied.error());
    }
    return loggedKeptFile(kept);
}

std::expected<void, std::string> setAsideWhatCouldNotBeRead(const std::filesystem::path& target) {
    std::error_code error;
    const auto type = std::filesystem::symlink_status(target, error).type();
    // A failed status check also returns success, leaving the write itself to meet the error.
    if (error || type == std::filesystem::file_type::not_found ||
        type == std::filesystem::file_type::directory) {
        return {};
    }
    if (auto kept = moveUnreadableFileAside(target); !kept) {
        return std::unexpected(kept.error());
    }
    return {};
}

std::expected<std::filesystem::path, std::string> moveUnreadableFileAside(
    const std::filesystem::path& target) {
    const auto kept = freeUnreadableName(target);
    std::error_code error;
    std::filesystem::rename(target, kept, error);
    if (error) {
        return std::unexpected(detail::describeFileError(target, error));
    }
    // The rename has already happened, so a failed sync is only logged; an error would tell the
    // caller that the file is still in place.
    if (auto synced = platform::syncFolder(target.parent_path()); !synced) {
        log::line("Lumora storage write failed: " + synced.error());
    }
    return loggedKeptFile(kept);
}

}  // namespace lumora
