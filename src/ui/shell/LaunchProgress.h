#pragma once

#include <string>
#include <string_view>

// What the launch overlay shows of the view model's launch progress.
namespace lumora {

inline constexpr std::string_view launchOverlayAccessibilityLabel =
    "Lumora is establishing its connection";
// The least width of the progress bar's fill, so that the bar never looks empty.
inline constexpr double launchProgressMinimumFill = 7;

// The progress held to 0...1.
double launchProgressFraction(double progress);
// The whole percent shown beside the bar: 0 for no progress, halves rounded away from zero.
int launchProgressPercent(double progress);
// The fill of a bar `barWidth` wide.
double launchProgressFillWidth(double barWidth, double progress);
// "34 percent. Connecting to Capture One"
std::string launchOverlayAccessibilityValue(double progress, std::string_view message);

}  // namespace lumora
