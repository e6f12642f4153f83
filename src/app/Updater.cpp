/*
 * Answers an update check with a fixed notice and keeps the automatic-check choice in the
 * defaults, read afresh at each call instead of cached.
 */
#include "app/Updater.h"

#include "platform/Defaults.h"
#include "platform/Prompter.h"

namespace lumora {

void PackageManagerUpdater::checkForUpdates() {
    prompter_.runModal(platform::Alert{.style = platform::Alert::Style::informational,
                                       .message = checkMessage,
                                       .informativeText = checkDetail,
                                       .buttons = {"OK"}});
}

bool PackageManagerUpdater::automaticallyChecksForUpdates() const {
    // With no stored value the setting reads as off.
    return defaults_.boolValue(automaticChecksKey).value_or(false);
}

std::expected<void, std::string> PackageManagerUpdater::setAutomaticallyChecksForUpdates(
    bool enabled) {
    // A failed write is passed on to the caller.
    return defaults_.setBool(automaticChecksKey, enabled);
}

}  // namespace lumora
