#include "platform/qt/QtScreens.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace lumora::platform {

namespace {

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
    return Screen{numberOf(screen), fromWindowSystem(screen->geometry()),
                  fromWindowSystem(screen->availableGeometry()), screen->devicePixelRatio()};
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
