#pragma once

// The horizontal strip's region widths, its drawing scale and its text scale, as pure arithmetic
// on the window size; recomputed on every layout pass. The shell view lays the five regions out
// with these widths and draws the row scaled so that no region is ever cut.
namespace lumora {

// Chosen by the logical width; each bound belongs to the higher tier.
enum class StripWidthTier { a, b, c, d, e };

struct StripRegionWidths {
    StripWidthTier tier = StripWidthTier::a;
    // Padding left and right of the row.
    double horizontalPadding = 0;
    double setWidth = 0;
    double cameraWidth = 0;
    // The width of each of the camera settings region's four value fields.
    double fieldWidth = 0;
    double cameraSettingsWidth = 0;
    double utilityWidth = 0;
    double sessionWidth = 0;
    double sessionTileWidth = 0;
    // The five regions, four 1-point dividers and both paddings.
    double requiredWidth = 0;

    bool operator==(const StripRegionWidths&) const = default;
};

StripRegionWidths stripRegionWidths(double logicalWidth);

struct StripGeometry {
    double logicalWidth = 0;
    StripRegionWidths widths;
    // The factor by which the row, laid out for the logical width, is drawn.
    double stripScale = 1;
    double typographyScale = 1;

    bool operator==(const StripGeometry&) const = default;
};

// For a window of width x height, the nominal strip height (82) and the view model's visual
// scale (values below 1 count as 1).
StripGeometry stripGeometry(double width, double height, double dockHeight, double dockVisualScale);

// Text grows slightly on very wide strips: 1.0 up to 1760, to 1.06 at 2560, at most 1.09.
double dockTypographyScale(double logicalWidth);

// The point size of a font of base size `size` under the typography scale: never smaller than
// the base and never more than 9 percent larger.
double responsiveFontSize(double size, double typographyScale);

// The utility panel is compact below 1800, the session region's format typography below 1760.
bool usesCompactUtilityPanel(double logicalWidth);
bool usesCompactFormatTypography(double logicalWidth);

// The upright sidebar: its column width for a window width, and whether its scroll view shows
// its indicators: whenever the column is taller than the view, at any window height, so that
// a column that runs past the window's end always says so.
double sidebarContentWidth(double windowWidth);
bool sidebarShowsScrollIndicators(double viewHeight, double columnHeight);

}  // namespace lumora
