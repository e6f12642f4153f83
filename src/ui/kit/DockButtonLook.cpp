/*
 * Turns a button's state into colours, opacities and a border width, and supplies the timing that
 * moves one such look to the next. A spring or ease-in-out progress, computed from elapsed
 * seconds, can serve as the number blendedLook takes to mix two looks field by field. Everything
 * is a pure function with no state between calls, so the caller keeps the start time and both
 * looks.
 */
#include "ui/kit/DockButtonLook.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumora {

namespace {

double mix(double from, double to, double progress) {
    return (1 - progress) * from + progress * to;
}

SrgbColor mix(const SrgbColor& from, const SrgbColor& to, double progress) {
    // Opacity is clamped because a spring passes 1: fading 0.78 to 0 at progress 1.05 gives
    // -0.039, which becomes 0. The colour channels are left to run past their ends.
    return {mix(from.red, to.red, progress), mix(from.green, to.green, progress),
            mix(from.blue, to.blue, progress),
            std::clamp(mix(from.opacity, to.opacity, progress), 0.0, 1.0)};
}

// One coordinate of the cubic Bezier from 0 to 1 with inner control points a and b.
double bezier(double t, double a, double b) {
    const double u = 1 - t;
    return 3 * u * u * t * a + 3 * u * t * t * b + t * t * t;
}

}  // namespace

DockButtonLook dockButtonLook(const DockButtonState& state) {
    DockButtonLook look;
    look.labelOpacity = state.pressed ? 0.62 : 0.86;
    if (state.isActive) {
        look.fill = withOpacity(state.activeTint, state.pressed ? 0.20 : 0.10);
        look.border = withOpacity(state.activeTint, state.activeGlow ? 0.92 : 0.55);
    } else {
        look.fill = state.pressed ? dockRaisedFill : dockControlFill;
        look.border = withOpacity(dockHairline, 0.70);
    }
    // The width and the glow follow activeGlow alone, whatever isActive is.
    look.borderWidth = state.activeGlow ? 1.4 : 1;
    look.innerGlow = withOpacity(state.activeTint, state.activeGlow ? 0.78 : 0);
    look.outerGlow = withOpacity(state.activeTint, state.activeGlow ? 0.42 : 0);
    return look;
}

DockButtonLook blendedLook(const DockButtonLook& from, const DockButtonLook& to, double progress) {
    return {mix(from.labelOpacity, to.labelOpacity, progress),
            mix(from.fill, to.fill, progress),
            mix(from.border, to.border, progress),
            std::max(0.0, mix(from.borderWidth, to.borderWidth, progress)),
            mix(from.innerGlow, to.innerGlow, progress),
            mix(from.outerGlow, to.outerGlow, progress)};
}

double springProgress(double elapsed, double response, double dampingFraction) {
    if (elapsed <= 0) {
        return 0;
    }
    const double omega = 2 * std::numbers::pi / response;
    // Damping stays below 1 because dampedOmega, a divisor further down, would be zero at exactly
    // 1.
    const double zeta = std::clamp(dampingFraction, 0.0, 0.999);
    const double dampedOmega = omega * std::sqrt(1 - zeta * zeta);
    const double decay = std::exp(-zeta * omega * elapsed);
    return 1 - decay * (std::cos(dampedOmega * elapsed) +
                        zeta * omega / dampedOmega * std::sin(dampedOmega * elapsed));
}

double springSettlingTime(double response, double dampingFraction) {
    const double omega = 2 * std::numbers::pi / response;
    // The lower bound keeps the divisor zeta * omega above zero. With response 0.3 and damping
    // 0.7, omega is about 20.94 and the result ln(1000 / 0.714) / 14.66, about 0.49 seconds.
    const double zeta = std::clamp(dampingFraction, 0.01, 0.999);
    // The envelope bounds the distance to the end (times a factor below 1/sqrt(1 - zeta^2)).
    return std::log(1000 / std::sqrt(1 - zeta * zeta)) / (zeta * omega);
}

double easeInOutProgress(double elapsed, double duration) {
    if (elapsed <= 0) {
        return 0;
    }
    // Ends a zero duration here too, before the division by it.
    if (elapsed >= duration) {
        return 1;
    }
    const double x = elapsed / duration;
    // Solve bezier_x(t) = x by bisection (monotone), then read the y coordinate.
    double low = 0;
    double high = 1;
    // Forty halvings narrow the interval to 2^-40, about 1e-12.
    for (int step = 0; step < 40; ++step) {
        const double middle = (low + high) / 2;
        (bezier(middle, 0.42, 0.58) < x ? low : high) = middle;
    }
    return bezier((low + high) / 2, 0, 1);
}

}  // namespace lumora
