/*
 * Describes the monitors as Screen values, the primary one first, in coordinates that start at the
 * primary screen's bottom left corner with y growing upwards. Both public queries go through
 * screenOf, which numbers the screen, converts its rectangle and asks availableGeometry for the
 * part beside the panels. The panel struts behind that are read over X11 and kept for up to two
 * seconds, shared between the screens; Qt's own available geometry serves when they cannot be
 * read. The first query also registers for screen changes, which make the next one read the struts
 * again.
 */
#include "platform/qt/QtScreens.h"

#include <xcb/xcb.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QObject>
#include <QScreen>
#include <cmath>
#include <cstdlib>

#include "platform/linux/X11PanelStruts.h"
#include "platform/qt/X11Desktop.h"

namespace lumora::platform {

namespace {

// A desktop without a work area says nothing when a panel comes or goes.
constexpr qint64 strutsMaximumAgeMs = 2000;

// Without a primary screen this is an empty rectangle at the origin, so the conversions below then
// flip around y = 0.
QRect primaryGeometry() {
    const auto* primary = QGuiApplication::primaryScreen();
    return primary ? primary->geometry() : QRect();
}

}  // namespace

// The window manager writes its work area again whenever a panel's band comes, goes or changes.
class QtScreens::WorkAreaFilter final : public QAbstractNativeEventFilter {
public:
    explicit WorkAreaFilter(bool& stale) : stale_(stale) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
        if (type != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit only marks events sent by another client, so it is masked off before the
        // type is compared.
        if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY) {
            const auto* notice = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            if (notice->atom == workArea()) {
                stale_ = true;
            }
        }
        // Returning false lets Qt go on handling the event.
        return false;
    }

private:
    xcb_atom_t workArea() const {
        if (workArea_ == XCB_ATOM_NONE) {
            auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
            if (x11 != nullptr) {
                static constexpr char name[] = "_NET_WORKAREA";
                // The 1 asks for the atom only if it already exists. Until then the answer is
                // none, which is not kept as a result, so the next property event asks again.
                auto* reply = xcb_intern_atom_reply(
                    x11->connection(), xcb_intern_atom(x11->connection(), 1, sizeof name - 1, name),
                    nullptr);
                workArea_ = reply ? reply->atom : XCB_ATOM_NONE;
                std::free(reply);
            }
        }
        return workArea_;
    }

    bool& stale_;
    mutable xcb_atom_t workArea_ = XCB_ATOM_NONE;
};

QtScreens::QtScreens() = default;

QtScreens::~QtScreens() {
    // The application object may already be gone, and then there is nothing to remove the filter
    // from.
    if (workAreaFilter_ && QCoreApplication::instance()) {
        QCoreApplication::instance()->removeNativeEventFilter(workAreaFilter_.get());
    }
}

// Numbers start at 1 in the order in which screen names are first asked for. Entries are not
// removed, so a monitor that is unplugged and comes back under the same name keeps its number.
int QtScreens::numberOf(const QScreen* screen) const {
    const auto name = screen->name();
    auto found = numbers_.find(name);
    if (found == numbers_.end()) {
        found = numbers_.emplace(name, static_cast<int>(numbers_.size()) + 1).first;
    }
    return found->second;
}

// Flips y around the primary screen's lower edge. With a 1920 by 1080 primary at the origin, a 400
// by 300 rectangle at (100, 50) gets y = 1080 - 350 = 730. Adding y and height avoids
// QRect::bottom(), which is one less.
Rect QtScreens::fromWindowSystem(const QRect& rect) const {
    const auto primary = primaryGeometry();
    const double bottom = primary.y() + primary.height();
    return {static_cast<double>(rect.x() - primary.x()), bottom - (rect.y() + rect.height()),
            static_cast<double>(rect.width()), static_cast<double>(rect.height())};
}

// The inverse of fromWindowSystem, rounded to whole pixels: y = 730 with height 300 gives top =
// 1080 - 730 - 300 = 50.
QRect QtScreens::toWindowSystem(const Rect& rect) const {
    const auto primary = primaryGeometry();
    const double bottom = primary.y() + primary.height();
    const double left = rect.x + primary.x();
    const double top = bottom - rect.y - rect.height;
    return QRect(static_cast<int>(std::lround(left)), static_cast<int>(std::lround(top)),
                 static_cast<int>(std::lround(rect.width)),
                 static_cast<int>(std::lround(rect.height)));
}

// Connects once; without an application object it does nothing, and a later query tries again.
void QtScreens::watchScreens() const {
    if (watcher_ || !qApp) {
        return;
    }
    // The connections use this object as their context, so they end when it is destroyed and the
    // captured `this` is not used afterwards.
    watcher_ = std::make_unique<QObject>();
    auto* context = watcher_.get();
    const auto stale = [this] { strutsRead_ = false; };
    const auto watch = [context, stale](QScreen* screen) {
        QObject::connect(screen, &QScreen::geometryChanged, context, stale);
        QObject::connect(screen, &QScreen::availableGeometryChanged, context, stale);
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        watch(screen);
    }
    // A screen plugged in later needs its own geometry connections as well.
    QObject::connect(qApp, &QGuiApplication::screenAdded, context, [watch, stale](QScreen* s) {
        watch(s);
        stale();
    });
    QObject::connect(qApp, &QGuiApplication::screenRemoved, context, stale);
    QObject::connect(qApp, &QGuiApplication::primaryScreenChanged, context, stale);
    workAreaFilter_ = std::make_unique<WorkAreaFilter>(strutsRead_);
    // The filter clears the flag it is given: "read" becomes false when the work area changes.
    qApp->installNativeEventFilter(workAreaFilter_.get());
}

QRect QtScreens::availableGeometry(const QScreen* screen) const {
    watchScreens();
    // The age counts from the last read, not the last use: after a read at 0 ms, a query at 1500
    // reuses it and one at 2500 reads again.
    if (!strutsRead_ || !strutsAge_.isValid() || strutsAge_.elapsed() > strutsMaximumAgeMs) {
        struts_ = X11Desktop::otherPanelStruts();
        root_ = struts_ ? X11Desktop::rootSize() : std::nullopt;
        // Set even when the read failed, so a failure is also kept for a while instead of being
        // retried for each screen.
        strutsRead_ = true;
        strutsAge_.start();
    }
    const auto& root = root_;
    if (!struts_ || !root) {
        return screen->availableGeometry();
    }
    // The struts are compared in the window system's own pixels, so the monitor is converted to
    // those first and the usable part back to Qt's units at the end.
    const QRect monitor = X11Desktop::nativeRect(screen, screen->geometry());
    const Rect usable =
        usableBesideStruts({double(monitor.x()), double(monitor.y()), double(monitor.width()),
                            double(monitor.height())},
                           {double(root->width()), double(root->height())}, *struts_);
    return X11Desktop::logicalRect(screen, QRect(static_cast<int>(std::lround(usable.x)),
                                                 static_cast<int>(std::lround(usable.y)),
                                                 static_cast<int>(std::lround(usable.width)),
                                                 static_cast<int>(std::lround(usable.height))));
}

std::optional<Screen> QtScreens::screenOf(const QScreen* screen) const {
    if (!screen) {
        return std::nullopt;
    }
    // Qt keeps a scaled screen's top-left corner at its place in the window system's pixels
    // and divides the lengths from it by the ratio: the same convention as `Screen::scale`.
    return Screen{numberOf(screen), fromWindowSystem(screen->geometry()),
                  fromWindowSystem(availableGeometry(screen)), screen->devicePixelRatio()};
}

std::vector<Screen> QtScreens::screens() const {
    std::vector<Screen> result;
    const auto* primary = QGuiApplication::primaryScreen();
    if (auto first = screenOf(primary)) {
        result.push_back(*first);
    }
    for (const auto* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            // Qt's list holds no null screens, so screenOf has a value here.
            result.push_back(*screenOf(screen));
        }
    }
    return result;
}

std::optional<Screen> QtScreens::mainScreen() const {
    return screenOf(QGuiApplication::primaryScreen());
}

}  // namespace lumora::platform
