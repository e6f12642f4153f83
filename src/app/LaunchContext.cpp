/*
 * Tells a start at login from others by an exact match among the arguments.
 */
#include "app/LaunchContext.h"

#include <algorithm>

namespace lumora {

LaunchContext LaunchContext::fromArguments(const std::vector<std::string>& arguments) {
    return {.launchedAsLoginItem =
                std::ranges::find(arguments, loginItemLaunchArgument) != arguments.end()};
}

}  // namespace lumora
