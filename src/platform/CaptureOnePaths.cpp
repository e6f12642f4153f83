/*
 * Takes the root from HOME through the given lookup, refusing an empty value like an unset or
 * relative one.
 */
#include "platform/CaptureOnePaths.h"

namespace lumora::platform {

std::expected<CaptureOnePaths, std::string> CaptureOnePaths::forUser(
    const EnvironmentLookup& lookup) {
    const auto home = lookup("HOME");
    if (!home || home->empty() || !std::filesystem::path(*home).is_absolute()) {
        return std::unexpected("The home folder is not known (HOME is unset or relative).");
    }
    return CaptureOnePaths{*home};
}

}  // namespace lumora::platform
