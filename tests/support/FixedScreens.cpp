/*
 * Serves a screen list held in memory and picks the main screen from it.
 */
#include "support/FixedScreens.h"

namespace lumora::platform {

FixedScreens::FixedScreens(std::vector<Screen> screens, std::optional<int> mainNumber)
    : screens_(std::move(screens)), mainNumber_(mainNumber) {}

std::optional<Screen> FixedScreens::mainScreen() const {
    if (mainNumber_) {
        // A number that matches no screen falls through to the first one.
        if (auto chosen = screen(*mainNumber_)) {
            return chosen;
        }
    }
    if (screens_.empty()) {
        return std::nullopt;
    }
    return screens_.front();
}

void FixedScreens::setScreens(std::vector<Screen> screens, std::optional<int> mainNumber) {
    screens_ = std::move(screens);
    // Replaced along with the list, so leaving the number out drops the earlier choice.
    mainNumber_ = mainNumber;
}

}  // namespace lumora::platform
