/*
 * A bookmark ties a folder's path to the identity the file system gives it. Resolving starts from
 * the stored path and then compares device and inode, so a folder moved elsewhere is not searched
 * for. Malformed data and a path that leads to no folder both give no value.
 */
#include "platform/Bookmarks.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/JsonNesting.h"

namespace lumora::platform {

namespace {

std::optional<struct stat> directoryIdentity(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
        return std::nullopt;
    }
    return status;
}

}  // namespace

std::expected<std::string, std::string> FileIdentityBookmarks::create(
    const std::filesystem::path& folder) const {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        return std::unexpected(std::string(std::strerror(errno)));
    }
    if (!S_ISDIR(status.st_mode)) {
        return std::unexpected(std::string("not a folder"));
    }
    // Stored as unsigned 64-bit numbers because resolve accepts no other kind.
    const nlohmann::json bookmark{{"path", folder.string()},
                                  {"device", static_cast<std::uint64_t>(status.st_dev)},
                                  {"inode", static_cast<std::uint64_t>(status.st_ino)}};
    return bookmark.dump();
}

std::optional<ResolvedBookmark> FileIdentityBookmarks::resolve(std::string_view data) const {
    // Runs ahead of the parser, so data it turns down is never parsed.
    if (!jsonNestsWithin(data)) {
        return std::nullopt;
    }
    // With exceptions off, bad JSON gives a discarded value, which is not an object and so fails
    // the next check.
    const auto bookmark = nlohmann::json::parse(data, nullptr, false);
    if (!bookmark.is_object() || !bookmark.contains("path") || !bookmark["path"].is_string() ||
        !bookmark.contains("device") || !bookmark["device"].is_number_unsigned() ||
        !bookmark.contains("inode") || !bookmark["inode"].is_number_unsigned()) {
        return std::nullopt;
    }
    const std::filesystem::path path = bookmark["path"].get<std::string>();
    const auto status = directoryIdentity(path);
    if (!status) {
        return std::nullopt;
    }
    // If inode 80 was stored and the path now has inode 91, the path is still returned, marked
    // stale.
    const bool sameFolder =
        static_cast<std::uint64_t>(status->st_dev) == bookmark["device"].get<std::uint64_t>() &&
        static_cast<std::uint64_t>(status->st_ino) == bookmark["inode"].get<std::uint64_t>();
    return ResolvedBookmark{path, !sameFolder};
}

bool FileIdentityBookmarks::startAccess(const std::filesystem::path&) {
    ++openAccesses_;
    return true;
}

void FileIdentityBookmarks::stopAccess(const std::filesystem::path&) {
    --openAccesses_;
}

}  // namespace lumora::platform
