#pragma once

#include <optional>

// The welcome guide's geometry in points: the window's first size, and how the page area
// arranges the illustration beside or above the texts.
namespace lumora {

struct WelcomeSize {
    double width = 0;
    double height = 0;

    bool operator==(const WelcomeSize&) const = default;
};

// The smallest window (and root view) the guide allows.
inline constexpr WelcomeSize welcomeMinimumSize{780, 600};
// Page areas narrower than this stack the illustration above the texts.
inline constexpr double welcomeSideBySideMinimumWidth = 860;
// Inset of the arrangement within the page area.
inline constexpr double welcomePageHorizontalInset = 42;
inline constexpr double welcomePageVerticalInset = 16;

// 82 % of the main screen's visible frame, held between the minimum and 980 x 700; without a
// main screen, as if it were 1200 x 800.
WelcomeSize welcomeWindowContentSize(std::optional<WelcomeSize> mainScreenVisibleFrame);

enum class WelcomeArrangement {
    // Illustration above the texts.
    stacked,
    // Illustration to the left of the texts.
    sideBySide,
};

WelcomeArrangement welcomeArrangement(double pageAreaWidth);

// The illustration panel for a page area of this size (before its inset): the full inset width
// and at most 218 points high when stacked; at most 355 points wide and the full inset height
// side by side.
WelcomeSize welcomeIllustrationSize(WelcomeSize pageArea);

}  // namespace lumora
