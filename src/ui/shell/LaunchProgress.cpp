/*
 * Turns a raw launch progress into the fraction, percent, fill width and spoken text, all through
 * one clamp to 0...1.
 */
#include "ui/shell/LaunchProgress.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace lumora {

double launchProgressFraction(double progress) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0 and never
    // reaches the rounding.
    if (!(progress > 0)) {
        return 0;
    }
    return std::min(progress, 1.0);
}

int launchProgressPercent(double progress) {
    return static_cast<int>(std::round(launchProgressFraction(progress) * 100));
}

double launchProgressFillWidth(double barWidth, double progress) {
    return std::max(launchProgressMinimumFill, barWidth * launchProgressFraction(progress));
}

std::string launchOverlayAccessibilityValue(double progress, std::string_view message) {
    return fmt::format("{} percent. {}", launchProgressPercent(progress), message);
}

}  // namespace lumora
