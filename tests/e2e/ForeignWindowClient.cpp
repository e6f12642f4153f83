// A stand-in for another application: maps one ordinary window at the frame it is given and
// prints its frame ("x y width height", root coordinates) whenever it changes, until killed.
// With --top-panel the window is a desktop panel instead that reserves the band from the top of
// the screen to its bottom edge, as a desktop's own panel at the top does. With --no-pid the
// window does not say its process (_NET_WM_PID), as some programs' windows do not.
// Usage: foreign-window-client [--top-panel | --no-pid] <x> <y> <width> <height>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Opens one X11 window, describes it through properties, maps it and reports its frame for as long
// as the connection lives. main reads the option and four numbers, creates the window, looks up
// property names with intern, and calls printFrame once after mapping and again on each configure
// notification. The properties are set before the map request, so that a window manager finds them
// when it first handles the window.
xcb_atom_t intern(xcb_connection_t* connection, const char* name) {
    auto* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// The geometry reply gives the size, but its x and y are relative to the parent, which may be a
// window manager's frame. The position therefore comes from translating the window's own 0,0 into
// root coordinates. If either reply is missing, nothing is printed.
void printFrame(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root) {
    auto* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    auto* origin = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, root, 0, 0), nullptr);
    if (geometry && origin) {
        std::printf("%d %d %u %u\n", origin->dst_x, origin->dst_y, geometry->width,
                    geometry->height);
        // Output to a pipe is buffered in blocks, so without the flush a waiting reader would not
        // see the line yet.
        std::fflush(stdout);
    }
    std::free(geometry);
    std::free(origin);
}

}  // namespace

int main(int argc, char** argv) {
    const bool topPanel = argc > 1 && std::strcmp(argv[1], "--top-panel") == 0;
    const bool withoutPid = argc > 1 && std::strcmp(argv[1], "--no-pid") == 0;
    // Dropping the option puts the four numbers at argv[1] to argv[4] in each form of the call.
    if (topPanel || withoutPid) {
        --argc;
        ++argv;
    }
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s [--top-panel | --no-pid] <x> <y> <width> <height>\n",
                     argv[0]);
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // The values must follow the order of their mask bits, background pixel before event mask. The
    // structure events are what wakes the loop below.
    const std::uint32_t values[] = {screen->white_pixel, XCB_EVENT_MASK_STRUCTURE_NOTIFY};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root,
                      static_cast<std::int16_t>(std::atoi(argv[1])),
                      static_cast<std::int16_t>(std::atoi(argv[2])),
                      static_cast<std::uint16_t>(std::atoi(argv[3])),
                      static_cast<std::uint16_t>(std::atoi(argv[4])), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
    if (!withoutPid) {
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                            intern(connection, "_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1, &pid);
    }
    // WM_CLASS holds two strings, instance then class, each ended by a null byte; sizeof counts
    // both ends, 16 bytes in all.
    const char windowClass[] = "foreign\0Foreign";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, sizeof windowClass, windowClass);
    const std::string title = "Foreign window";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, title.size(), title.data());
    const xcb_atom_t type =
        intern(connection, topPanel ? "_NET_WM_WINDOW_TYPE_DOCK" : "_NET_WM_WINDOW_TYPE_NORMAL");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                        intern(connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    if (topPanel) {
        const std::uint32_t left = std::atoi(argv[1]);
        // Struts are measured from the screen edge, so a panel at 0 0 1920 30 reserves 30 at the
        // top, from x 0 to 1919; the end is inclusive, hence the - 1 below.
        const std::uint32_t bottom = std::atoi(argv[2]) + std::atoi(argv[4]);
        const std::uint32_t right = left + std::atoi(argv[3]) - 1;
        const std::uint32_t strut[12] = {0, 0, bottom, 0, 0, 0, 0, 0, left, right, 0, 0};
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                            intern(connection, "_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL, 32, 12,
                            strut);
        // The older property takes just the four edge widths, which are the first four values of
        // the same array.
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window,
                            intern(connection, "_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, strut);
    }
    xcb_map_window(connection, window);
    xcb_flush(connection);
    printFrame(connection, window, screen->root);
    while (auto* event = xcb_wait_for_event(connection)) {
        // The top bit marks events sent by another client, as window managers do after a move; it
        // is masked off so that those count too.
        if ((event->response_type & ~0x80) == XCB_CONFIGURE_NOTIFY) {
            printFrame(connection, window, screen->root);
        }
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}
