#pragma once

#include <atomic>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::platform {

// Where a bookmark leads now, and whether it had to be found again (the thing at its path is no
// longer the one bookmarked).
struct ResolvedBookmark {
    std::filesystem::path path;
    bool stale = false;

    bool operator==(const ResolvedBookmark&) const = default;
};

// Read-only bookmarks of folders, kept as opaque bytes by their users, and the access a
// sandbox would demand around their use.
class Bookmarks {
public:
    virtual ~Bookmarks() = default;

    // The error is a description for the caller's message.
    virtual std::expected<std::string, std::string> create(
        const std::filesystem::path& folder) const = 0;
    // None when the data cannot be read or leads nowhere.
    virtual std::optional<ResolvedBookmark> resolve(std::string_view data) const = 0;
    virtual bool startAccess(const std::filesystem::path& folder) = 0;
    virtual void stopAccess(const std::filesystem::path& folder) = 0;
};

// Without a sandbox: a bookmark is a small JSON object with the folder's path, device and inode.
// It resolves while the path is a directory and is stale when the device or inode changed (the
// folder was replaced). Access needs no grant, so start and stop only count.
class FileIdentityBookmarks final : public Bookmarks {
public:
    std::expected<std::string, std::string> create(
        const std::filesystem::path& folder) const override;
    std::optional<ResolvedBookmark> resolve(std::string_view data) const override;
    bool startAccess(const std::filesystem::path& folder) override;
    void stopAccess(const std::filesystem::path& folder) override;

    // Accesses started and not yet stopped.
    int openAccessCount() const { return openAccesses_; }

private:
    // A lease may be let go on the thread that ran the work it opened the folders for.
    std::atomic<int> openAccesses_ = 0;
};

}  // namespace lumora::platform
