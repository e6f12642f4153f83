#pragma once

#include "ui/ThemePalette.h"

// What a dock button draws for its state, and how its changes ease in: pure values, so the
// widget only paints them and the rules are table-tested.
namespace lumora {

struct DockButtonState {
    bool isActive = false;
    bool activeGlow = false;
    bool pressed = false;
    SrgbColor activeTint;
};

struct DockButtonLook {
    double labelOpacity = 0.86;  // of white
    SrgbColor fill;
    SrgbColor border;
    double borderWidth = 1;
    // The two glows around the border (radius 7, then 14); clear when there is no glow.
    SrgbColor innerGlow;
    SrgbColor outerGlow;

    bool operator==(const DockButtonLook&) const = default;
};

DockButtonLook dockButtonLook(const DockButtonState& state);

// Blends two looks: `progress` 0 gives `from`, 1 gives `to`; springs may pass 1 briefly.
DockButtonLook blendedLook(const DockButtonLook& from, const DockButtonLook& to, double progress);

// The progress of a spring of `response` seconds and `dampingFraction` (below 1), `elapsed`
// seconds after it started: 0 at the start, settling on 1 with a small overshoot.
double springProgress(double elapsed, double response, double dampingFraction);
// How long that spring takes until it stays within 1/1000 of its end.
double springSettlingTime(double response, double dampingFraction);

// The standard ease-in-out curve (a cubic Bezier through (0.42, 0) and (0.58, 1)) over
// `duration` seconds.
double easeInOutProgress(double elapsed, double duration);

}  // namespace lumora
