/*
 * Finds out whether an X display can be used by opening a connection to the one named in DISPLAY
 * and closing it again at once. The reason for a failure comes from the connection's error code,
 * worded by connectionErrorText.
 */
#include "platform/linux/X11DisplayCheck.h"

#include <xcb/xcb.h>

namespace lumora::platform {

namespace {

std::string connectionErrorText(int error) {
    switch (error) {
        case XCB_CONN_ERROR:
            return "no X server answers there, or it refused the connection";
        case XCB_CONN_CLOSED_MEM_INSUFFICIENT:
            return "there is not enough memory for the connection";
        case XCB_CONN_CLOSED_PARSE_ERR:
            return "the display name cannot be read";
        case XCB_CONN_CLOSED_INVALID_SCREEN:
            return "the display has no such screen";
        default:
            return "the connection failed (error " + std::to_string(error) + ")";
    }
}

}  // namespace

std::optional<std::string> x11DisplayProblem(const EnvironmentLookup& environment) {
    const auto display = environment("DISPLAY");
    if (!display || display->empty()) {
        return "DISPLAY is not set";
    }
    xcb_connection_t* connection = xcb_connect(display->c_str(), nullptr);
    // xcb_connect returns an object even when it fails, so the code is read before xcb_disconnect
    // frees it, and that call is due in both cases.
    const int error = xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    if (error != 0) {
        return "cannot connect to display \"" + *display + "\": " + connectionErrorText(error);
    }
    return std::nullopt;
}

}  // namespace lumora::platform
