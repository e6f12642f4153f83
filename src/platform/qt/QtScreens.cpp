#include "platform/qt/QtScreens.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdlib>

namespace lumora::platform {

namespace {

// The available area as it was before the panel's band was taken from it: the area that
// ends where the band begins grows back over the band.
QRect withOwnPanel(QRect available, const QRect& whole, const QtScreens::OwnPanel& panel) {
    const QRect band = panel.band.intersected(whole);
    if (band.isEmpty()) {
        return available;
    }
    // One pixel either way: a scaled screen rounds the band's length.
    const auto meets = [](int a, int b) { return std::abs(a - b) <= 1; };
    switch (panel.edge) {
        case QtScreens::PanelEdge::top:
            if (meets(available.top(), band.bottom() + 1)) {
                available.setTop(band.top());
            }
            break;
        case QtScreens::PanelEdge::bottom:
            if (meets(available.bottom(), band.top() - 1)) {
                available.setBottom(band.bottom());
            }
            break;
        case QtScreens::PanelEdge::left:
            if (meets(available.left(), band.right() + 1)) {
                available.setLeft(band.left());
            }
            break;
        case QtScreens::PanelEdge::right:
            if (meets(available.right(), band.left() - 1)) {
                available.setRight(band.right());
            }
            break;
    }
    return available;
}

QRect primaryGeometry() {
    const auto* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry() : QRect();
}

}  // namespace

int QtScreens::numberOf(const QScreen* screen) const {
    const auto name = screen->name();
    auto found = numbers_.find(name);
    if (found == numbers_.end()) {
        found = numbers_.emplace(name, static_cast<int>(numbers_.size()) + 1).first;
    }
    return found->second;
}

Rect QtScreens::fromWindowSystem(const QRect& rect) const {
    const auto primary = primaryGeometry();
    const double bottom = primary.y() + primary.height();
    return {static_cast<double>(rect.x() - primary.x()), bottom - (rect.y() + rect.height()),
            static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

QRect QtScreens::toWindowSystem(const Rect& rect) const {
    const auto primary = primaryGeometry();
    const double bottom = primary.y() + primary.height();
    const double left = rect.x + primary.x();
    const double top = bottom - rect.y - rect.height;
    return QRect(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                 static_cast<int>(std::lround(rect.width)),
                 static_cast<int>(std::lround(rect.height)));
}

std::optional<Screen> QtScreens::screenOf(const QScreen* screen) const {
    if (!screen) {
        return std::nullopt;
    }
    // Qt keeps a scaled screen's top-left corner at its place in the window system's pixels
    // and divides the lengths from it by the ratio: the same convention as `Screen::scale`.
    QRect available = screen->availableGeometry();
    for (const auto& [owner, panel] : ownPanels_) {
        available = withOwnPanel(available, screen->geometry(), panel);
    }
    return Screen{numberOf(screen), fromWindowSystem(screen->geometry()),
                  fromWindowSystem(available), screen->devicePixelRatio()};
}

void QtScreens::setOwnPanel(const void* owner, std::optional<OwnPanel> panel) {
    if (panel) {
        ownPanels_[owner] = *panel;
    } else {
        ownPanels_.erase(owner);
    }
}

std::vector<Screen> QtScreens::screens() const {
    std::vector<Screen> result;
    const auto* primary = QGuiApplication::primaryScreen();
    if (auto first = screenOf(primary)) {
        result.push_back(*first);
    }
    for (const auto* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            result.push_back(*screenOf(screen));
        }
    }
    return result;
}

std::optional<Screen> QtScreens::mainScreen() const {
    return screenOf(QGuiApplication::primaryScreen());
}

}  // namespace lumora::platform
