/*
 * Sets which workspace a window is on by speaking to the X server over Qt's own xcb connection.
 * The public function gets the connection, looks up the property's atom, writes the property and
 * then messages the root window. It returns without doing anything when Qt runs on another
 * platform or the atom can't be had. A build without LUMORA_WITH_XCB gets an empty function
 * instead.
 */
#include "app/qt/X11Desktop.h"

#include <QGuiApplication>
#include <QWidget>
#include <string>

#ifdef LUMORA_WITH_XCB
#include <xcb/xcb.h>
#endif

namespace lumora::X11Desktop {

#ifdef LUMORA_WITH_XCB

namespace {

xcb_connection_t* connection() {
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t atom(xcb_connection_t* c, const std::string& name) {
    // The 0 lets the server create the atom if no one has yet, so XCB_ATOM_NONE comes back just
    // when the request itself fails.
    auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(name.size()), name.c_str());
    auto* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    if (!reply) {
        return XCB_ATOM_NONE;
    }
    const auto result = reply->atom;
    // xcb allocates the reply with malloc and leaves it to the caller to free.
    free(reply);
    return result;
}

xcb_window_t rootWindow(xcb_connection_t* c) {
    const auto* setup = xcb_get_setup(c);
    auto screens = xcb_setup_roots_iterator(setup);
    return screens.rem > 0 ? screens.data->root : static_cast<xcb_window_t>(XCB_WINDOW_NONE);
}

}  // namespace

void setOnAllWorkspaces(QWidget& window, bool onAll) {
    auto* c = connection();
    if (!c) {
        return;
    }
    const auto desktop = atom(c, "_NET_WM_DESKTOP");
    if (desktop == XCB_ATOM_NONE) {
        return;
    }
    // winId() creates the native window if there is none yet, so this also works before the first
    // show.
    const auto id = static_cast<xcb_window_t>(window.winId());
    // Turning it off gives workspace index 0, the first one, not the one the user is looking at.
    const uint32_t all = onAll ? 0xFFFFFFFFu : 0u;
    // Before the window is mapped the property is read by the window manager; afterwards the
    // window manager has to be asked.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, desktop, XCB_ATOM_CARDINAL, 32, 1, &all);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = desktop;
    message.data.data32[0] = all;
    message.data.data32[1] = 2;  // a pager or other direct user action
    xcb_send_event(c, 0, rootWindow(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    // xcb buffers requests; without the flush both could wait there until something else is sent.
    xcb_flush(c);
}

#else

void setOnAllWorkspaces(QWidget&, bool) {}

#endif

}  // namespace lumora::X11Desktop
