#include "platform/qt/QtWindowActivation.h"

#include <QApplication>
#include <QDateTime>
#include <QEvent>
#include <QWidget>

namespace lumora::platform::QtWindowActivation {

namespace {

constexpr const char* askedAtProperty = "lumoraActivationAskedAt";
constexpr const char* watchName = "LumoraActivationWatch";
constexpr qint64 askStandsFor = 2000;

// Ends the window's ask as it takes the keyboard or hides.
class ActivationWatch final : public QObject {
public:
    explicit ActivationWatch(QWidget& window) : QObject(&window) {
        setObjectName(QString::fromLatin1(watchName));
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Hide) {
            watched->setProperty(askedAtProperty, QVariant());
        }
        return false;
    }
};

bool isAwaited(const QWidget& window) {
    const QVariant askedAt = window.property(askedAtProperty);
    return askedAt.isValid() && window.isVisible() && !window.isActiveWindow() &&
           QDateTime::currentMSecsSinceEpoch() - askedAt.toLongLong() < askStandsFor;
}

}  // namespace

void bringToFront(QWidget& window) {
    if (window.findChild<QObject*>(QString::fromLatin1(watchName), Qt::FindDirectChildrenOnly) ==
        nullptr) {
        new ActivationWatch(window);
    }
    window.raise();
    if (!window.isActiveWindow()) {
        window.setProperty(askedAtProperty, QDateTime::currentMSecsSinceEpoch());
    }
    // Asked again of an active window too: Qt's view of the keyboard may be a moment behind the
    // X server's (a window closing), and with no window manager nothing else would set it.
    window.activateWindow();
}

QWidget* awaitedWindow() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (isAwaited(*window)) {
            return window;
        }
    }
    return nullptr;
}

}  // namespace lumora::platform::QtWindowActivation
