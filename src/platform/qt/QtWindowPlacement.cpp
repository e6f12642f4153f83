/*
 * Picks a spot for a top-level window on a monitor that is connected now. It tries the remembered
 * rectangle, then the window's own present position, and otherwise centres it on the screen found
 * through the strip. Screens are queried anew on each call.
 */
#include "platform/qt/QtWindowPlacement.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace lumora::platform::QtWindowPlacement {

namespace {

// The strip's window names itself so.
constexpr char stripObjectName[] = "DockWindow";

}  // namespace

QScreen* stripScreen() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->objectName() == QLatin1String(stripObjectName) && window->isVisible() &&
            window->screen() != nullptr) {
            return window->screen();
        }
    }
    return QGuiApplication::primaryScreen();
}

bool isWholeOnAScreen(const QRect& frame) {
    const auto screens = QGuiApplication::screens();
    return std::any_of(screens.begin(), screens.end(), [&](const QScreen* screen) {
        // A frame straddling two monitors fails, as no single area holds it; without screens the
        // answer is false.
        return screen->availableGeometry().contains(frame);
    });
}

void place(QWidget& window, const std::optional<QRect>& lastPlace) {
    if (lastPlace && isWholeOnAScreen(*lastPlace)) {
        window.setGeometry(*lastPlace);
        return;
    }
    // Where it is now counts as its last place when none is given.
    if (!lastPlace && window.testAttribute(Qt::WA_Moved) &&
        isWholeOnAScreen(window.frameGeometry())) {
        return;
    }
    QScreen* screen = stripScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    QSize size = lastPlace ? lastPlace->size() : window.size();
    // The window manager's frame around it takes some room too.
    const QSize decoration = window.frameGeometry().size() - window.geometry().size();
    // With a 10x30 decoration on a 1000x700 area, 1200x500 becomes 990x500. The minimum size,
    // itself capped at the area, wins over this shrinking.
    size = size.boundedTo(available.size() - decoration)
               .expandedTo(window.minimumSize().boundedTo(available.size()));
    window.resize(size);
    QRect frame(QPoint(), size + decoration);
    frame.moveCenter(available.center());
    // For a top-level window move() sets the outer frame's corner, so the centred rectangle
    // includes the decoration.
    window.move(frame.topLeft());
}

}  // namespace lumora::platform::QtWindowPlacement
