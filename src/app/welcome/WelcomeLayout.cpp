/*
 * Computes the guide's sizes as pure functions of the given area, clamping so that no result is
 * negative or beyond its cap.
 */
#include "app/welcome/WelcomeLayout.h"

#include <algorithm>

namespace lumora {

WelcomeSize welcomeWindowContentSize(std::optional<WelcomeSize> mainScreenVisibleFrame) {
    // The fallback gives 984 x 656 before clamping, so 980 x 656.
    const auto visible = mainScreenVisibleFrame.value_or(WelcomeSize{1200, 800});
    return {std::clamp(0.82 * visible.width, welcomeMinimumSize.width, 980.0),
            std::clamp(0.82 * visible.height, welcomeMinimumSize.height, 700.0)};
}

WelcomeArrangement welcomeArrangement(double pageAreaWidth) {
    // Exactly 860 is already side by side.
    return pageAreaWidth < welcomeSideBySideMinimumWidth ? WelcomeArrangement::stacked
                                                         : WelcomeArrangement::sideBySide;
}

WelcomeSize welcomeIllustrationSize(WelcomeSize pageArea) {
    const double insetWidth = std::max(0.0, pageArea.width - 2 * welcomePageHorizontalInset);
    const double insetHeight = std::max(0.0, pageArea.height - 2 * welcomePageVerticalInset);
    if (welcomeArrangement(pageArea.width) == WelcomeArrangement::stacked) {
        // The share is taken from the full height: 500 gives 190, while 600 gives 228 and is cut
        // to 218.
        return {insetWidth, std::min(0.38 * pageArea.height, 218.0)};
    }
    return {std::min(0.4 * pageArea.width, 355.0), insetHeight};
}

}  // namespace lumora
