#include "window/DesktopPanelStrut.h"

#include <algorithm>
#include <cmath>

namespace lumora {

namespace {

// How far the strip's outer side may lie from its monitor's or usable area's edge and still
// count as on it.
constexpr double edgeTolerance = 2;

std::uint32_t pixels(double value) {
    return static_cast<std::uint32_t>(std::max(0L, std::lround(value)));
}

// The strip's outer side lies at `side`; it is docked where that is the monitor's edge or the
// edge of what the other panels leave free.
bool liesAlong(double side, double monitorEdge, double usableEdge) {
    return std::abs(side - monitorEdge) <= edgeTolerance ||
           std::abs(side - usableEdge) <= edgeTolerance;
}

// Whether a monitor other than the strip's own shares an area with the band.
bool reachesAnotherMonitor(const platform::Rect& band, const PanelDesktop& desktop) {
    return std::any_of(desktop.monitors.begin(), desktop.monitors.end(),
                       [&](const platform::Rect& monitor) {
                           return monitor != desktop.monitor && platform::intersects(monitor, band);
                       });
}

// Whether the X screen reaches past every monitor on that side, as it does for a moment when a
// monitor is removed and the screen keeps its size. Window managers then differ in where they
// count a reserved width from (the X screen's edge, or the monitors' outer edge), so no width
// says the same band to all of them.
bool rootReachesPastTheMonitors(DockEdge edge, const PanelDesktop& desktop, double rootWidth,
                                double rootHeight) {
    if (desktop.monitors.empty()) {
        return false;
    }
    double minX = desktop.monitors.front().minX(), maxX = desktop.monitors.front().maxX();
    double minY = desktop.monitors.front().minY(), maxY = desktop.monitors.front().maxY();
    for (const auto& monitor : desktop.monitors) {
        minX = std::min(minX, monitor.minX());
        maxX = std::max(maxX, monitor.maxX());
        minY = std::min(minY, monitor.minY());
        maxY = std::max(maxY, monitor.maxY());
    }
    switch (edge) {
        case DockEdge::top:
            return minY > edgeTolerance;
        case DockEdge::bottom:
            return rootHeight - maxY > edgeTolerance;
        case DockEdge::left:
            return minX > edgeTolerance;
        case DockEdge::right:
            return rootWidth - maxX > edgeTolerance;
    }
    return false;
}

}  // namespace

std::optional<DesktopPanelStrut> desktopPanelStrut(DockEdge edge, const platform::Rect& strip,
                                                   const PanelDesktop& desktop) {
    const auto& monitor = desktop.monitor;
    const auto& usable = desktop.usable.isEmpty() ? monitor : desktop.usable;
    if (strip.isEmpty() || monitor.isEmpty()) {
        return std::nullopt;
    }
    const double rootWidth = std::max(desktop.root.width, monitor.maxX());
    const double rootHeight = std::max(desktop.root.height, monitor.maxY());
    DesktopPanelStrut strut{};
    platform::Rect band;
    switch (edge) {
        case DockEdge::top:
            if (!liesAlong(strip.minY(), monitor.minY(), usable.minY()) ||
                strip.height * 2 >= monitor.height) {
                return std::nullopt;
            }
            band = {strip.minX(), 0, strip.width, strip.maxY()};
            strut[2] = pixels(strip.maxY());
            strut[8] = pixels(strip.minX());
            strut[9] = pixels(strip.maxX() - 1);
            break;
        case DockEdge::bottom:
            if (!liesAlong(strip.maxY(), monitor.maxY(), usable.maxY()) ||
                strip.height * 2 >= monitor.height) {
                return std::nullopt;
            }
            band = {strip.minX(), strip.minY(), strip.width, rootHeight - strip.minY()};
            strut[3] = pixels(rootHeight - strip.minY());
            strut[10] = pixels(strip.minX());
            strut[11] = pixels(strip.maxX() - 1);
            break;
        case DockEdge::left:
            if (!liesAlong(strip.minX(), monitor.minX(), usable.minX()) ||
                strip.width * 2 >= monitor.width) {
                return std::nullopt;
            }
            band = {0, strip.minY(), strip.maxX(), strip.height};
            strut[0] = pixels(strip.maxX());
            strut[4] = pixels(strip.minY());
            strut[5] = pixels(strip.maxY() - 1);
            break;
        case DockEdge::right:
            if (!liesAlong(strip.maxX(), monitor.maxX(), usable.maxX()) ||
                strip.width * 2 >= monitor.width) {
                return std::nullopt;
            }
            band = {strip.minX(), strip.minY(), rootWidth - strip.minX(), strip.height};
            strut[1] = pixels(rootWidth - strip.minX());
            strut[6] = pixels(strip.minY());
            strut[7] = pixels(strip.maxY() - 1);
            break;
    }
    if (reachesAnotherMonitor(band, desktop) ||
        rootReachesPastTheMonitors(edge, desktop, rootWidth, rootHeight)) {
        return std::nullopt;
    }
    return strut;
}

}  // namespace lumora
