#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumora {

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
