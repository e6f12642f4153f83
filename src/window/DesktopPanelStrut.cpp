#include "window/DesktopPanelStrut.h"

#include <cmath>

namespace lumora {

namespace {

// How far the strip's outer side may lie from its screen's edge and still count as on it.
constexpr double edgeTolerance = 2;

std::uint32_t pixels(double value) {
    return static_cast<std::uint32_t>(std::max(0L, std::lround(value)));
}

}  // namespace

std::optional<DesktopPanelStrut> desktopPanelStrut(DockEdge edge, const platform::Rect& strip,
                                                   const platform::Rect& screen,
                                                   platform::Size root) {
    if (strip.isEmpty() || screen.isEmpty()) {
        return std::nullopt;
    }
    const auto near = [](double a, double b) { return std::abs(a - b) <= edgeTolerance; };
    DesktopPanelStrut strut{};
    switch (edge) {
        case DockEdge::top:
            if (!near(strip.minY(), screen.minY()) || strip.height * 2 >= screen.height) {
                return std::nullopt;
            }
            strut[2] = pixels(strip.maxY());
            strut[8] = pixels(strip.minX());
            strut[9] = pixels(strip.maxX() - 1);
            break;
        case DockEdge::bottom:
            if (!near(strip.maxY(), screen.maxY()) || strip.height * 2 >= screen.height) {
                return std::nullopt;
            }
            strut[3] = pixels(root.height - strip.minY());
            strut[10] = pixels(strip.minX());
            strut[11] = pixels(strip.maxX() - 1);
            break;
        case DockEdge::left:
            if (!near(strip.minX(), screen.minX()) || strip.width * 2 >= screen.width) {
                return std::nullopt;
            }
            strut[0] = pixels(strip.maxX());
            strut[4] = pixels(strip.minY());
            strut[5] = pixels(strip.maxY() - 1);
            break;
        case DockEdge::right:
            if (!near(strip.maxX(), screen.maxX()) || strip.width * 2 >= screen.width) {
                return std::nullopt;
            }
            strut[1] = pixels(root.width - strip.minX());
            strut[6] = pixels(strip.minY());
            strut[7] = pixels(strip.maxY() - 1);
            break;
    }
    return strut;
}

}  // namespace lumora
