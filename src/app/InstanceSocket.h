#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/XdgPaths.h"

namespace lumora {

// The folder where a running Lumora listens for later starts: the user's runtime folder
// ($XDG_RUNTIME_DIR) when it is the user's own and closed to everyone else, else a folder of the
// user's own made for it under /tmp. Neither $USER nor $TMPDIR has a say, so every start of one
// user finds the same place. A folder that is not the user's own, is open to others or is a
// link is never used: whatever sits there could answer in the running one's place.
std::expected<std::filesystem::path, std::string> instanceSocketFolder(
    const platform::EnvironmentLookup& environment, uid_t user = ::geteuid(),
    const std::filesystem::path& sharedTemporaryFolder = "/tmp");

// The socket of the run that holds the data folder with this identity (dataFolderIdentity):
// the folder's identity alone names it.
std::filesystem::path instanceSocketPath(const std::filesystem::path& socketFolder,
                                         std::string_view dataFolderIdentity);

// Clears the name for the run that holds the data folder: what sits there (a socket left by a
// run that ended badly, a file, a folder) is no running Lumora. A folder is moved aside rather
// than removed, as it may hold something of the user's.
std::expected<void, std::string> clearInstanceSocketName(const std::filesystem::path& socket);

// Whether the other end of a connected local socket runs as this user.
bool isPeerThisUser(int descriptor, uid_t user = ::geteuid());

// What a later start asks and what the running one answers: that it showed its strip, or that
// it is quitting and shows nothing.
inline constexpr std::string_view reopenRequestLine = "reopen\n";
inline constexpr std::string_view shownReplyLine = "shown\n";
inline constexpr std::string_view quittingReplyLine = "quitting\n";

enum class ReopenAnswer {
    shown,
    // Quitting, gone, or an answer that is none of ours: nothing was shown.
    notShown,
};

// A later start's request to the running one to show its strip, over one connection.
class ReopenRequest {
public:
    // Connects to the socket and asks; none when nothing listens there, or what listens runs
    // as another user.
    static std::optional<ReopenRequest> send(const std::filesystem::path& socket);
    ReopenRequest(ReopenRequest&& other) noexcept;
    ReopenRequest& operator=(ReopenRequest&& other) noexcept;
    ReopenRequest(const ReopenRequest&) = delete;
    ReopenRequest& operator=(const ReopenRequest&) = delete;
    ~ReopenRequest();

    // The answer once it has come, waiting at most `wait` for it; none while the running one
    // has not answered yet and the connection stays open.
    std::optional<ReopenAnswer> awaitAnswer(std::chrono::milliseconds wait);

private:
    explicit ReopenRequest(int descriptor) : descriptor_(descriptor) {}

    int descriptor_ = -1;
    std::string received_;
};

}  // namespace lumora
