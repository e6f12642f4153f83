#include "platform/qt/X11Desktop.h"

#include <unistd.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QStringList>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "platform/linux/X11PanelStruts.h"
#include "platform/linux/XcbProperty.h"

namespace lumora::platform::X11Desktop {

namespace {

// The lengths from the screen's top-left corner, which both conventions share, times `factor`.
QRect scaledFromCorner(const QScreen* screen, const QRect& rect, double factor) {
    const QPoint corner = screen->geometry().topLeft();
    const auto scaled = [factor](int length) {
        return static_cast<int>(std::lround(length * factor));
    };
    return {corner.x() + scaled(rect.x() - corner.x()), corner.y() + scaled(rect.y() - corner.y()),
            scaled(rect.width()), scaled(rect.height())};
}

}  // namespace

QRect nativeRect(const QScreen* screen, const QRect& logical) {
    return screen == nullptr ? logical
                             : scaledFromCorner(screen, logical, screen->devicePixelRatio());
}

QRect logicalRect(const QScreen* screen, const QRect& native) {
    return screen == nullptr ? native
                             : scaledFromCorner(screen, native, 1 / screen->devicePixelRatio());
}

QRect nativeGeometry(const QWidget& window) {
    return nativeRect(window.screen(), window.geometry());
}

namespace {

// A point in Qt's global coordinates in the window system's pixels, by the screen it is on.
QPoint nativePoint(const QPoint& global) {
    const QScreen* screen = QGuiApplication::screenAt(global);
    if (screen == nullptr) {
        return global;
    }
    const double ratio = screen->devicePixelRatio();
    const QPoint corner = screen->geometry().topLeft();
    const QPoint offset = global - corner;
    return corner + QPoint(static_cast<int>(std::lround(offset.x() * ratio)),
                           static_cast<int>(std::lround(offset.y() * ratio)));
}

}  // namespace

namespace {

xcb_connection_t* connection() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootWindow(xcb_connection_t* c) {
    const auto* setup = xcb_get_setup(c);
    auto screens = xcb_setup_roots_iterator(setup);
    return screens.rem > 0 ? screens.data->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

// A request to the window manager about a shown window, as the extended hints ask for it.
void sendToWindowManager(xcb_connection_t* c, xcb_window_t window, xcb_atom_t type,
                         const std::array<std::uint32_t, 5>& data) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = type;
    for (std::size_t index = 0; index < data.size(); ++index) {
        message.data.data32[index] = data[index];
    }
    xcb_send_event(c, 0, rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
}

// Mapped, not minimised and on the workspace shown now (or on every workspace).
bool isShownOnCurrentDesktop(xcb_connection_t* c, xcb_window_t client, xcb_window_t root) {
    auto* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, client), nullptr);
    const bool viewable = attributes != nullptr && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    free(attributes);
    if (!viewable) {
        return false;
    }
    const auto stateAtom = internAtom(c, "_NET_WM_STATE");
    const auto hidden = internAtom(c, "_NET_WM_STATE_HIDDEN");
    const auto states = propertyCardinals(c, client, stateAtom);
    if (hidden != XCB_ATOM_NONE &&
        std::find(states.begin(), states.end(), hidden) != states.end()) {
        return false;
    }
    constexpr std::uint32_t iconicState = 3;
    const auto iccState = propertyCardinals(c, client, internAtom(c, "WM_STATE"));
    if (!iccState.empty() && iccState.front() == iconicState) {
        return false;
    }
    const auto desktop = propertyCardinals(c, client, internAtom(c, "_NET_WM_DESKTOP"));
    const auto current = propertyCardinals(c, root, internAtom(c, "_NET_CURRENT_DESKTOP"));
    constexpr std::uint32_t everyDesktop = 0xFFFFFFFFu;
    return desktop.empty() || current.empty() || desktop.front() == everyDesktop ||
           desktop.front() == current.front();
}

}  // namespace

void setOnAllWorkspaces(QWidget& window, bool onAll) {
    auto* c = connection();
    if (!c) {
        return;
    }
    const auto desktop = internAtom(c, "_NET_WM_DESKTOP");
    if (desktop == XCB_ATOM_NONE) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const uint32_t all = onAll ? 0xFFFFFFFFu : 0u;
    // Before the window is mapped the property is read by the window manager; afterwards the
    // window manager has to be asked.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    sendToWindowManager(c, id, desktop,
                        {all, 2 /* a pager or other direct user action */, 0, 0, 0});
    xcb_flush(c);
}

void setOutOfTaskList(QWidget& window, bool outOfTaskList) {
    auto* c = connection();
    if (!c) {
        return;
    }
    const auto state = internAtom(c, "_NET_WM_STATE");
    const auto skipTaskbar = internAtom(c, "_NET_WM_STATE_SKIP_TASKBAR");
    const auto skipPager = internAtom(c, "_NET_WM_STATE_SKIP_PAGER");
    if (state == XCB_ATOM_NONE || skipTaskbar == XCB_ATOM_NONE || skipPager == XCB_ATOM_NONE) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (window.isVisible()) {
        // The window manager owns the state of a shown window.
        sendToWindowManager(
            c, id, state,
            {outOfTaskList ? 1u : 0u, skipTaskbar, skipPager, 1 /* application */, 0});
    } else {
        // A hidden window's state is read as it is shown; Qt keeps what it does not set itself.
        auto atoms = propertyCardinals(c, id, state);
        std::erase_if(atoms,
                      [&](std::uint32_t each) { return each == skipTaskbar || each == skipPager; });
        if (outOfTaskList) {
            atoms.push_back(skipTaskbar);
            atoms.push_back(skipPager);
        }
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                            static_cast<std::uint32_t>(atoms.size()), atoms.data());
    }
    xcb_flush(c);
}

namespace {

// How long a band given back or changed may take to show in the window manager's work area.
constexpr auto workAreaWait = std::chrono::milliseconds(400);

// Waits until the window manager has written a work area other than `before`, or the wait is
// over: it moves the windows it keeps inside the work area as it writes it (icewm slides those
// at the old area's top and left edges to the new one's), and what we give back afterwards must
// find them there.
void awaitWorkAreaChange(xcb_connection_t* c, const std::vector<std::uint32_t>& before) {
    const auto root = rootWindow(c);
    const auto workArea = internAtom(c, "_NET_WORKAREA");
    if (before.empty() || workArea == XCB_ATOM_NONE ||
        propertyCardinals(c, root, internAtom(c, "_NET_SUPPORTING_WM_CHECK")).empty()) {
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + workAreaWait;
    while (std::chrono::steady_clock::now() < deadline) {
        if (propertyCardinals(c, root, workArea) != before) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

}  // namespace

void setStrut(QWidget& window, const std::optional<Strut>& strut) {
    auto* c = connection();
    if (!c) {
        return;
    }
    const auto partial = internAtom(c, "_NET_WM_STRUT_PARTIAL");
    const auto plain = internAtom(c, "_NET_WM_STRUT");
    if (partial == XCB_ATOM_NONE || plain == XCB_ATOM_NONE) {
        return;
    }
    const auto id = static_cast<xcb_window_t>(window.winId());
    const auto previous = propertyCardinals(c, id, partial);
    const bool hadBand = std::any_of(previous.begin(), previous.end(),
                                     [](std::uint32_t value) { return value != 0; });
    const bool changes = hadBand && (!strut || !std::equal(previous.begin(), previous.end(),
                                                           strut->begin(), strut->end()));
    const auto workAreaBefore =
        changes ? propertyCardinals(c, rootWindow(c), internAtom(c, "_NET_WORKAREA"))
                : std::vector<std::uint32_t>{};
    if (strut) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, partial, XCB_ATOM_CARDINAL, 32, 12,
                            strut->data());
        // The older form, for managers that know only it: the same four widths.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, plain, XCB_ATOM_CARDINAL, 32, 4,
                            strut->data());
    } else {
        // An empty band first: some window managers (icewm) overlook a deleted strut and keep
        // its work area, and with it their maximised windows short of the screen.
        if (!propertyCardinals(c, id, partial).empty()) {
            const Strut none{};
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, partial, XCB_ATOM_CARDINAL, 32, 12,
                                none.data());
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, plain, XCB_ATOM_CARDINAL, 32, 4,
                                none.data());
        }
        xcb_delete_property(c, id, partial);
        xcb_delete_property(c, id, plain);
    }
    xcb_flush(c);
    if (changes) {
        awaitWorkAreaChange(c, workAreaBefore);
    }
}

void activateWindowAt(const QPoint& global) {
    auto* c = connection();
    if (!c) {
        return;
    }
    const auto root = rootWindow(c);
    const auto stacking = internAtom(c, "_NET_CLIENT_LIST_STACKING");
    const auto active = internAtom(c, "_NET_ACTIVE_WINDOW");
    const auto pidAtom = internAtom(c, "_NET_WM_PID");
    const auto extentsAtom = internAtom(c, "_NET_FRAME_EXTENTS");
    if (stacking == XCB_ATOM_NONE || active == XCB_ATOM_NONE) {
        return;
    }
    const QPoint point = nativePoint(global);
    auto* list = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, stacking, XCB_ATOM_WINDOW, 0, 4096), nullptr);
    if (list == nullptr) {
        return;
    }
    const auto* clients = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
    const int count = xcb_get_property_value_length(list) / 4;
    // From the top of the stack down: the first window that holds the point gets the click.
    for (int index = count - 1; index >= 0; --index) {
        const xcb_window_t client = clients[index];
        auto* geometry = xcb_get_geometry_reply(c, xcb_get_geometry(c, client), nullptr);
        auto* origin = xcb_translate_coordinates_reply(
            c, xcb_translate_coordinates(c, client, root, 0, 0), nullptr);
        QRect frame;
        if (geometry != nullptr && origin != nullptr) {
            // Left, right, top, bottom.
            const auto extents = propertyCardinals(c, client, extentsAtom);
            const auto extent = [&extents](std::size_t side) {
                return side < extents.size() ? int(extents[side]) : 0;
            };
            frame = QRect(origin->dst_x - extent(0), origin->dst_y - extent(2),
                          geometry->width + extent(0) + extent(1),
                          geometry->height + extent(2) + extent(3));
        }
        free(geometry);
        free(origin);
        if (!frame.contains(point)) {
            continue;
        }
        // The topmost window at the point may be one the user does not see there: activating
        // it would restore a minimised window or switch the workspace. The click went to the
        // window shown there, or to none.
        if (!isShownOnCurrentDesktop(c, client, root)) {
            continue;
        }
        const auto pid = propertyCardinals(c, client, pidAtom);
        if (pid.empty() || pid.front() != static_cast<std::uint32_t>(getpid())) {
            // Source 2: as a pager asks it, which managers grant without their focus-stealing
            // checks; the user did click there.
            sendToWindowManager(c, client, active, {2, XCB_CURRENT_TIME, XCB_WINDOW_NONE, 0, 0});
            xcb_flush(c);
        }
        break;
    }
    free(list);
}

namespace {

std::string stringProperty(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    auto* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    std::string value;
    if (reply != nullptr && reply->format == 8) {
        value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                     xcb_get_property_value_length(reply));
    }
    free(reply);
    return value;
}

QString icewmHintProgram() {
    return QStandardPaths::findExecutable(QStringLiteral("icewmhint"));
}

}  // namespace

bool takesIcewmWindowOptions() {
    auto* c = connection();
    if (!c) {
        return false;
    }
    const auto check =
        propertyCardinals(c, rootWindow(c), internAtom(c, "_NET_SUPPORTING_WM_CHECK"));
    if (check.empty()) {
        return false;
    }
    const auto name = stringProperty(c, check.front(), internAtom(c, "_NET_WM_NAME"));
    return name.rfind("IceWM", 0) == 0 && !icewmHintProgram().isEmpty();
}

bool passOutOfSwitcherOptions(QWidget& window) {
    auto* c = connection();
    if (!c || !takesIcewmWindowOptions()) {
        return false;
    }
    // WM_CLASS: the instance and the class, each ending in a zero byte.
    const auto windowClass =
        stringProperty(c, static_cast<xcb_window_t>(window.winId()), XCB_ATOM_WM_CLASS);
    const auto split = windowClass.find('\0');
    if (split == std::string::npos || split == 0) {
        return false;
    }
    const auto instance = QString::fromStdString(windowClass.substr(0, split));
    auto className = windowClass.substr(split + 1);
    className.erase(std::find(className.begin(), className.end(), '\0'), className.end());
    const QString key = instance + QLatin1Char('.') + QString::fromStdString(className);
    QStringList arguments;
    for (const char* option : {"ignoreQuickSwitch", "ignoreWinList", "ignoreTaskBar"}) {
        arguments << key << QLatin1String(option) << QStringLiteral("1");
    }
    QProcess hint;
    hint.start(icewmHintProgram(), arguments);
    constexpr int hintTimeoutMs = 2000;
    return hint.waitForFinished(hintTimeoutMs) && hint.exitStatus() == QProcess::NormalExit &&
           hint.exitCode() == 0;
}

std::optional<std::vector<Strut>> otherPanelStruts() {
    auto* c = connection();
    if (!c) {
        return std::nullopt;
    }
    return platform::otherPanelStruts(c, rootWindow(c), static_cast<std::int32_t>(getpid()));
}

std::optional<QSize> rootSize() {
    auto* c = connection();
    if (!c) {
        return std::nullopt;
    }
    auto* reply = xcb_get_geometry_reply(c, xcb_get_geometry(c, rootWindow(c)), nullptr);
    if (reply == nullptr) {
        return std::nullopt;
    }
    const QSize size(reply->width, reply->height);
    free(reply);
    return size;
}

}  // namespace lumora::platform::X11Desktop
