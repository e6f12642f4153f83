#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/CameraConnectionHealth.h"
#include "ui/ThemePalette.h"

// What the link-health views draw of a wired camera's link: one score from the recent samples,
// the tether state and the drops, its label, the gauge's needle and zones, the chips and the
// stability bars. Pure arithmetic, so the rules are tested without a display.
namespace lumora {

inline constexpr SrgbColor linkHealthRed = makeSRGBColor(1.0, 0.2, 0.22);
inline constexpr SrgbColor linkHealthOrange = makeSRGBColor(1.0, 0.43, 0.0);
inline constexpr SrgbColor linkHealthAmber = makeSRGBColor(1.0, 0.67, 0.0);
inline constexpr SrgbColor linkHealthYellow = makeSRGBColor(1.0, 0.84, 0.0);
inline constexpr SrgbColor linkHealthGreen = makeSRGBColor(0.27, 0.88, 0.1);
inline constexpr SrgbColor linkHealthNeedle = makeSRGBColor(1.0, 1.0, 1.0);

// The quality of the newest samples (at most six); none without samples. Recent lows weigh
// more than a long stable history, so a link that just fell shows it at once.
std::optional<double> recentLinkQuality(const std::vector<double>& samples);
// 0 for a lost link, else from 0.12 to 0.92.
double linkHealthScore(const CameraConnectionHealth& health);
// "No Link", "Stable", "Watch" or "Unstable".
std::string linkHealthStateLabel(double score);

// The gauge, in a frame of width x height with y growing downwards. Angles are degrees, 0
// straight up and positive to the right.
struct LinkHealthPoint {
    double x = 0;
    double y = 0;

    bool operator==(const LinkHealthPoint&) const = default;
};

// -72 for 0, 55 for 1 and above, -8.5 without a value.
double linkHealthNeedleAngle(std::optional<double> value);

// One coloured band of the half circle; progress 0 is its left end, 0.5 its top, 1 its right.
struct LinkHealthZone {
    double startProgress = 0;
    double endProgress = 0;
    SrgbColor colour;

    bool operator==(const LinkHealthZone&) const = default;
};
// Red, amber and green, overlapping by 0.01 so no seam shows between them.
const std::array<LinkHealthZone, 3>& linkHealthZones();

// The half circle the zones are stroked along, in a frame already inset by the stroke's half
// width: centred on the bottom edge.
struct LinkHealthArc {
    LinkHealthPoint centre;
    double radius = 0;
    // Clamped to 0...1, the end never before the start.
    double startProgress = 0;
    double endProgress = 0;

    bool operator==(const LinkHealthArc&) const = default;
};
LinkHealthArc linkHealthArc(double width, double height, double startProgress, double endProgress);

// The needle's line from the hub to its tip.
struct LinkHealthNeedleLine {
    LinkHealthPoint base;
    LinkHealthPoint tip;
};
LinkHealthNeedleLine linkHealthNeedleLine(double width, double height, double angleDegrees,
                                          double inset, double tipInset);

// Every measure of the gauge's layers for a line width; opacities of white unless named.
struct LinkHealthGaugeLayout {
    LinkHealthPoint centre;
    double hubDiameter = 0;
    double needleAngle = 0;
    // The zones' frame inset and stroke width.
    double zoneInset = 0;
    double zoneWidth = 0;
    bool showsHalo = false;
    double haloTipInset = 0;
    double haloWidth = 0;
    double haloOpacity = 0;
    double needleTipInset = 0;
    double needleWidth = 0;
    // Of the needle colour, for the needle and the hub's fill.
    double needleOpacity = 0;
    double hubRingWidth = 0;
    double hubRingOpacity = 0;
};
LinkHealthGaugeLayout linkHealthGaugeLayout(double width, double height,
                                            std::optional<double> value, double lineWidth,
                                            bool showsNeedleHalo);
// What assistive technology reads as the gauge's value: "64 percent", or "Unavailable".
std::string linkHealthAccessibilityValue(std::optional<double> value);

// The strip's chips, left to right: cable (unless it reads "Cable OK"), speed (when known) and
// the tether state.
struct LinkHealthChip {
    std::string title;
    SrgbColor foreground;
    SrgbColor background;
    std::optional<SrgbColor> dot;

    bool operator==(const LinkHealthChip&) const = default;
};
std::vector<LinkHealthChip> linkHealthChips(const CameraConnectionHealth& health);
// The USB speed label in its display form ("usb 2" shows as "480 Mbps Link"); other texts
// trimmed and otherwise as they are.
std::optional<std::string> linkHealthSpeedLabel(const CameraConnectionHealth& health);

// The stability bars: the newest 18 samples, oldest first, each clamped to 0...1.
std::vector<double> recentLinkSamples(const CameraConnectionHealth& health);
SrgbColor linkSampleBarColor(std::optional<double> quality);
struct LinkSampleBar {
    double height = 0;
    SrgbColor colour;
    // An empty slot stands where no sample is yet.
    bool isSample = false;

    bool operator==(const LinkSampleBar&) const = default;
};
// At least eight bars; the slots without a sample are grey stubs at the right end.
std::vector<LinkSampleBar> linkSampleBars(const CameraConnectionHealth& health);

}  // namespace lumora
