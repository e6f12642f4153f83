#include "app/Updater.h"

#include "platform/Prompter.h"

namespace lumora {

void PackageManagerUpdater::checkForUpdates() {
    prompter_.runModal(platform::Alert{.style = platform::Alert::Style::informational,
                                       .message = checkMessage,
                                       .informativeText = checkDetail,
                                       .buttons = {"OK"}});
}

}  // namespace lumora
