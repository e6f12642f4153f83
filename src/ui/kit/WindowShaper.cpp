#include "ui/kit/WindowShaper.h"

#include <QApplication>
#include <QBitmap>
#include <QEvent>
#include <QImage>
#include <QMenu>
#include <QPixmap>

#include "platform/Compositor.h"
#include "ui/kit/Popover.h"

namespace lumora::ui {

namespace {

// Marks a shape this shaper gave, so that one the window set itself is never taken away.
constexpr const char* shapedProperty = "lumoraWindowShaped";

}  // namespace

std::optional<QRegion> windowOutline(QWidget& window) {
    if (!window.isWindow() || !window.testAttribute(Qt::WA_TranslucentBackground)) {
        return std::nullopt;
    }
    if (const auto* popover = qobject_cast<const Popover*>(&window)) {
        return QRegion(popover->outline().toFillPolygon().toPolygon(), Qt::WindingFill);
    }
    if (qobject_cast<const QMenu*>(&window) != nullptr) {
        // A menu's look is the style's: its outline is whatever the style paints.
        const QImage painted = window.grab().toImage();
        const QImage alpha = painted.createAlphaMask().scaled(window.size(), Qt::IgnoreAspectRatio,
                                                              Qt::FastTransformation);
        return QRegion(QBitmap::fromImage(alpha));
    }
    return std::nullopt;
}

WindowShaper::WindowShaper(const platform::Compositor& compositor, QObject* parent)
    : QObject(parent), compositor_(compositor) {
    qApp->installEventFilter(this);
}

WindowShaper::~WindowShaper() {
    qApp->removeEventFilter(this);
}

void WindowShaper::shape(QWidget& window) const {
    const bool shaped = window.property(shapedProperty).toBool();
    std::optional<QRegion> outline;
    if (!compositor_.isRunning()) {
        outline = windowOutline(window);
    }
    if (outline) {
        window.setMask(*outline);
        window.setProperty(shapedProperty, true);
    } else if (shaped) {
        window.clearMask();
        window.setProperty(shapedProperty, false);
    }
}

bool WindowShaper::eventFilter(QObject* watched, QEvent* event) {
    const auto type = event->type();
    if (type == QEvent::Show || type == QEvent::Resize || type == QEvent::Move) {
        auto* window = qobject_cast<QWidget*>(watched);
        // A popover's arrow follows its anchor as the window moves along it.
        if (window != nullptr && window->isWindow() && window->isVisible() &&
            (qobject_cast<Popover*>(window) != nullptr ||
             qobject_cast<QMenu*>(window) != nullptr)) {
            shape(*window);
        }
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace lumora::ui
