/*
 * Collects the screen-edge bands that panels reserve on an X11 display and cuts them out of a
 * monitor's rectangle. One function walks the window tree below the root and returns a
 * twelve-number band for each panel window it finds; the other is plain arithmetic on such a list
 * and asks the server nothing. Both sides count in root-window pixels, so the monitor passed in
 * has to as well. The walk waits for the reply to each query before sending the next.
 */
#include "platform/linux/X11PanelStruts.h"

#include <algorithm>
#include <functional>

#include "platform/linux/XcbProperty.h"
#include "platform/linux/XcbReply.h"

namespace lumora::platform {

Rect usableBesideStruts(const Rect& monitor, Size root, const std::vector<X11Strut>& struts) {
    double left = monitor.minX(), right = monitor.maxX();
    double top = monitor.minY(), bottom = monitor.maxY();
    // Whether the band's span [start, end] (inclusive pixels) runs along the monitor's side.
    const auto spans = [](std::uint32_t start, std::uint32_t end, double from, double to) {
        // The end pixel belongs to the band, so 1 is added to get its far edge, in double because
        // 0xFFFFFFFF + 1 would wrap to 0 in 32 bits. A band over 0 to 1919 misses a monitor that
        // starts at 1920, as 1920 > 1920 is false.
        return start <= end && double(start)<to&& double(end) + 1> from;
    };
    for (const auto& strut : struts) {
        if (strut[0] > 0 && spans(strut[4], strut[5], monitor.minY(), monitor.maxY())) {
            // The width counts from the X screen's edge, not the monitor's: a 60 pixel band leaves
            // a monitor starting at 1920 untouched, since max(1920, 60) is 1920.
            left = std::max(left, double(strut[0]));
        }
        if (strut[1] > 0 && spans(strut[6], strut[7], monitor.minY(), monitor.maxY())) {
            // With a root 3840 wide, a 50 pixel band ends the free part at 3790; a monitor ending
            // at 1920 keeps its own edge.
            right = std::min(right, root.width - double(strut[1]));
        }
        if (strut[2] > 0 && spans(strut[8], strut[9], monitor.minX(), monitor.maxX())) {
            top = std::max(top, double(strut[2]));
        }
        if (strut[3] > 0 && spans(strut[10], strut[11], monitor.minX(), monitor.maxX())) {
            bottom = std::min(bottom, root.height - double(strut[3]));
        }
    }
    if (right <= left || bottom <= top) {
        return monitor;
    }
    return {left, top, right - left, bottom - top};
}

namespace {

bool isViewable(xcb_connection_t* connection, xcb_window_t window) {
    auto attributes = ownReply(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::vector<xcb_window_t> childrenOf(xcb_connection_t* connection, xcb_window_t window) {
    auto tree =
        ownReply(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    // A window can be destroyed between being listed and being queried; it then counts as
    // childless and the walk goes on.
    if (!tree) {
        return {};
    }
    const auto* children = xcb_query_tree_children(tree.get());
    return {children, children + xcb_query_tree_children_length(tree.get())};
}

}  // namespace

std::vector<X11Strut> otherPanelStruts(xcb_connection_t* connection, xcb_window_t root,
                                       std::int32_t ownPid) {
    const auto partialAtom = internAtom(connection, "_NET_WM_STRUT_PARTIAL");
    const auto plainAtom = internAtom(connection, "_NET_WM_STRUT");
    const auto pidAtom = internAtom(connection, "_NET_WM_PID");
    std::vector<X11Strut> struts;
    // The result says whether the window carries a band, which ends the search below it, not
    // whether one was added: our own process's band returns true without being stored.
    const auto readStrut = [&](xcb_window_t window) {
        const auto partial = propertyCardinals(connection, window, partialAtom);
        const auto plain =
            partial.size() >= 12 ? partial : propertyCardinals(connection, window, plainAtom);
        // Four zero widths reserve nothing, so the search still descends into such a window's
        // children.
        if (plain.size() < 4 || std::all_of(plain.begin(), plain.begin() + 4,
                                            [](std::uint32_t width) { return width == 0; })) {
            return false;
        }
        const auto pid = propertyCardinals(connection, window, pidAtom);
        // A window that names no process is taken as someone else's.
        if (!pid.empty() && static_cast<std::int32_t>(pid.front()) == ownPid) {
            return true;
        }
        X11Strut strut{};
        std::copy_n(plain.begin(), std::min<std::size_t>(plain.size(), 12), strut.begin());
        if (plain.size() < 12) {
            // The older form runs along the whole of each edge.
            for (std::size_t end = 5; end < 12; end += 2) {
                // Indices 5, 7, 9 and 11 are the span ends; the starts stay 0 from the
                // initialisation, so the span test passes for monitors anywhere on the screen.
                strut[end] = 0xFFFFFFFFu;
            }
        }
        struts.push_back(strut);
        return true;
    };
    // A window manager holds a client in a frame of its own, some (icewm) in a frame within a
    // frame: a band is looked for that deep below each shown top-level window.
    constexpr int frameDepth = 3;
    const std::function<void(xcb_window_t, int)> search = [&](xcb_window_t window, int depth) {
        if (readStrut(window) || depth == frameDepth) {
            return;
        }
        for (const auto child : childrenOf(connection, window)) {
            search(child, depth + 1);
        }
    };
    for (const auto window : childrenOf(connection, root)) {
        // Only top-level windows are tested for being shown; what lies inside a shown one is read
        // whatever its own map state.
        if (isViewable(connection, window)) {
            search(window, 1);
        }
    }
    return struts;
}

}  // namespace lumora::platform
