#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lumora {

// How this start came about. The application has no command line of its own; the desktop's
// autostart entry, written by the login item, marks its start with this argument so that a
// start at login can be told apart from one by the user.
inline constexpr std::string_view loginItemLaunchArgument = "--launched-as-login-item";

struct LaunchContext {
    bool launchedAsLoginItem = false;

    bool operator==(const LaunchContext&) const = default;

    // Other arguments are ignored.
    static LaunchContext fromArguments(const std::vector<std::string>& arguments);
};

}  // namespace lumora
