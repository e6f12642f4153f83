/*
 * Tells whether a compositor is running by asking the X server, afresh on each call, who owns the
 * selection that a compositor holds for its screen. Where there is no X11 connection to ask, the
 * answer is yes.
 */
#include "platform/qt/QtCompositor.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/linux/XcbReply.h"

namespace lumora::platform {

namespace {

// The screen the application's connection opened on, as the display name gives it.
int defaultScreenNumber() {
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // A null name makes xcb read DISPLAY. ":0.1" gives screen 1; a name that cannot be parsed
    // returns 0 and falls back to screen 0.
    const int parsed = xcb_parse_display(nullptr, &host, &display, &screen);
    std::free(host);
    return parsed != 0 ? screen : 0;
}

}  // namespace

bool QtCompositor::isRunning() const {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return true;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
    if (connection == nullptr) {
        return true;
    }
    const std::string name = "_NET_WM_CM_S" + std::to_string(defaultScreenNumber());
    // The 1 means only if it exists, so asking does not itself create the atom.
    const auto atom = ownReply(xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 1, static_cast<std::uint16_t>(name.size()), name.c_str()),
        nullptr));
    // No client ever named the selection: nobody can own it.
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        return false;
    }
    const auto owner = ownReply(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    // A failed request counts as no compositor.
    return owner && owner->owner != XCB_WINDOW_NONE;
}

}  // namespace lumora::platform
