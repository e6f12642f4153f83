/*
 * Splits the strip's width among its regions and derives the scales it is drawn with. The window
 * width is first divided by the visual scale, and the resulting logical width picks a tier of base
 * widths and lower bounds. The regions are sized from those, and their sum may exceed the logical
 * width; the strip scale then shrinks the row to fit. Text scale and compact modes depend on the
 * logical width alone.
 */
#include "ui/StripLayout.h"

#include <algorithm>
#include <cmath>

#include "ui/SessionRegionLayout.h"

namespace lumora {

namespace {

struct TierParameters {
    StripWidthTier tier;
    double setBase;
    double cameraWidth;
    double utilityLowerBound;
    double sessionLowerBound;
    double sessionPadding;
    double fieldWidthLow;
    double fieldWidthHigh;
    // The reserve taken off before the utility and session share; tiers D and E follow the
    // width.
    bool proportionalReserve;
    // Read only when `proportionalReserve` is false, hence the 0 in tiers D and E.
    double reserve;
    // In each row the sum of the utility and session lower bounds, as 278 + 310 = 588 in tier A;
    // keep the three in step.
    double shareLowerBound;
};

TierParameters tierFor(double L) {
    if (L < 1460) {
        return {StripWidthTier::a, 132, 126, 278, 310, 36, 58, 72, false, 410, 588};
    }
    if (L < 1560) {
        return {StripWidthTier::b, 136, 136, 300, 348, 36, 58, 72, false, 500, 648};
    }
    if (L < 1760) {
        return {StripWidthTier::c, 158, 154, 312, 490, 42, 62, 82, false, 590, 802};
    }
    if (L < 1800) {
        return {StripWidthTier::d, 158, 190, 312, 490, 42, 62, 92, true, 0, 802};
    }
    return {StripWidthTier::e, 170, 212, 350, 560, 42, 62, 108, true, 0, 910};
}

}  // namespace

StripRegionWidths stripRegionWidths(double L) {
    const auto tier = tierFor(L);
    constexpr double dividers = 4;
    const double p = (tier.tier == StripWidthTier::a || tier.tier == StripWidthTier::b) ? 4 : 8;
    // The proportional reserve stays at 700 up to a width of 2500 and reaches 820 near 2929.
    const double reserve =
        (tier.proportionalReserve ? std::clamp(0.28 * L, 700.0, 820.0) : tier.reserve) +
        tier.sessionPadding;

    const double fixed = tier.setBase + tier.cameraWidth + dividers + 2 * p;
    const double share = std::max(L - fixed - reserve, tier.shareLowerBound);
    // Utility takes 38 percent, rounded down, and the session the remainder. At 1400 the share is
    // 684, utility is raised from 259 to 278 and the session gets 406 plus 36 padding.
    const double utility = std::max(tier.utilityLowerBound, std::floor(0.38 * share));
    const double sessionInner = std::max(share - utility, tier.sessionLowerBound);
    const double session = sessionInner + tier.sessionPadding;
    // What is left for the Set region's extra width and the camera settings; may be less than
    // they need, which the strip scale then makes up for.
    const double rest = L - tier.setBase - tier.cameraWidth - utility - session - dividers - 2 * p;
    // 238 is the 65 that `setExtra` takes at the least plus the 173 that camera settings need
    // besides their fields. At 1400 `rest` is 410, so the field is raised from 43 to 58.
    const double field =
        std::clamp(std::floor((rest - 238) / 4), tier.fieldWidthLow, tier.fieldWidthHigh);
    // Room beyond the minimum is split, one third to Set and two thirds to the camera settings.
    const double setExtra = (std::max(rest - 48 - 4 * field, 190.0) + 5) / 3;
    const double cameraSettings = std::max(rest - setExtra, 4 * field + 173);

    StripRegionWidths widths;
    widths.tier = tier.tier;
    widths.horizontalPadding = p;
    widths.setWidth = tier.setBase + setExtra;
    widths.cameraWidth = tier.cameraWidth;
    widths.fieldWidth = field;
    widths.cameraSettingsWidth = cameraSettings;
    widths.utilityWidth = utility;
    widths.sessionWidth = session;
    widths.sessionTileWidth = sessionTileWidth(session, 3);
    // Summed from the final widths, not taken from L, so that raised minimums show: 1400 requires
    // 1460.
    widths.requiredWidth = widths.setWidth + widths.cameraWidth + cameraSettings + utility +
                           session + dividers + 2 * p;
    return widths;
}

StripGeometry stripGeometry(double width, double height, double dockHeight,
                            double dockVisualScale) {
    const double visualScale = std::max(dockVisualScale, 1.0);
    StripGeometry geometry;
    geometry.logicalWidth = std::max(width / visualScale, 1.0);
    geometry.widths = stripRegionWidths(geometry.logicalWidth);
    // Multiplying by the visual scale undoes the division above: a 2000 window at 1.25 is laid out
    // at 1600 and drawn 1.25 times larger, if it fits.
    const double fitScale =
        std::min(geometry.logicalWidth / geometry.widths.requiredWidth, 1.0) * visualScale;
    // The tighter of height and width decides, so `dockHeight` must not be zero.
    geometry.stripScale = std::min(height / dockHeight, fitScale);
    geometry.typographyScale = dockTypographyScale(geometry.logicalWidth);
    return geometry;
}

double dockTypographyScale(double L) {
    if (L <= 1760) {
        return 1.0;
    }
    if (L <= 2560) {
        return 1 + 0.06 * (L - 1760) / 800;
    }
    // Meets the branch above at 1.06 and reaches its cap at 3200.
    return std::min(1.06 + 0.03 * (L - 2560) / 640, 1.09);
}

double responsiveFontSize(double size, double typographyScale) {
    const double factor = typographyScale <= 1.0 ? 1.0 : std::min(typographyScale, 1.09);
    return size * factor;
}

// Repeats the limit where tier E starts, as 1760 below repeats that of tier D; neither follows a
// change in `tierFor`.
bool usesCompactUtilityPanel(double logicalWidth) {
    return logicalWidth < 1800;
}

bool usesCompactFormatTypography(double logicalWidth) {
    return logicalWidth < 1760;
}

double sidebarContentWidth(double windowWidth) {
    // Below a window width of 60 the column stays at 54 and no longer shrinks with the window.
    return std::max(windowWidth - 6, 54.0);
}

bool sidebarShowsScrollIndicators(double viewHeight, double columnHeight) {
    return columnHeight > viewHeight;
}

}  // namespace lumora
