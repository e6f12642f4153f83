/*
 * Lists, watches, moves and resizes the windows of other programs over an XCB connection of its
 * own. connect takes stock of the windows already there and starts a reader thread, which turns X
 * notices into events that deliver posts to the run loop. Requests go through the window manager
 * when connect found one, and straight to the windows otherwise. Callers and reader share the
 * counts, marks, known windows, active process and display origin under mutex_. A write marks the
 * window's configure count, so awaitConfigured can tell a later notice from an earlier one.
 * disconnect stops the reader before it closes the connection.
 */
#include "platform/linux/X11ForeignWindows.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "platform/Log.h"
#include "platform/linux/XcbProperty.h"
#include "platform/linux/XcbReply.h"

namespace lumora::platform {

namespace {

// Structure events bring the ConfigureNotify that awaitConfigured counts. The X server keeps an
// event mask per client, so selecting these on a foreign window leaves the owning program's own
// selection alone.
constexpr std::uint32_t watchedEvents =
    XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
constexpr std::uint16_t anyButtonMask = XCB_KEY_BUT_MASK_BUTTON_1 | XCB_KEY_BUT_MASK_BUTTON_2 |
                                        XCB_KEY_BUT_MASK_BUTTON_3 | XCB_KEY_BUT_MASK_BUTTON_4 |
                                        XCB_KEY_BUT_MASK_BUTTON_5;
// The value of WM_STATE that stands for an iconified window; describe compares against it.
constexpr std::uint32_t iconicState = 3;

// A coordinate or length as the protocol carries it: whole pixels, signed where they may be.
std::uint32_t wireValue(double value) {
    // The step through a signed type keeps negative positions: -5.4 rounds to -5 and travels as
    // 0xFFFFFFFB, which the receiver reads as -5 again. Converting a negative double straight to
    // unsigned would be undefined.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(value)));
}

}  // namespace

// The server hands out atom numbers at run time, so they belong to one connection and connect
// fetches them anew each time. connect fills the fields with designated initialisers, which must
// follow the order of declaration here.
struct X11ForeignWindows::Atoms {
    xcb_atom_t clientList = XCB_NONE;
    xcb_atom_t activeWindow = XCB_NONE;
    xcb_atom_t supportingWmCheck = XCB_NONE;
    xcb_atom_t wmPid = XCB_NONE;
    xcb_atom_t wmName = XCB_NONE;
    xcb_atom_t utf8String = XCB_NONE;
    xcb_atom_t wmWindowType = XCB_NONE;
    xcb_atom_t wmWindowTypeNormal = XCB_NONE;
    xcb_atom_t wmState = XCB_NONE;
    xcb_atom_t wmStateHidden = XCB_NONE;
    xcb_atom_t wmStateMaximizedVert = XCB_NONE;
    xcb_atom_t wmStateMaximizedHorz = XCB_NONE;
    xcb_atom_t wmStateFullscreen = XCB_NONE;
    xcb_atom_t iccWmState = XCB_NONE;
    xcb_atom_t frameExtents = XCB_NONE;
    xcb_atom_t moveResizeWindow = XCB_NONE;
};

namespace {

// Reads a property of byte text, whatever its type atom. The length 1024 counts units of four
// bytes, so at most 4096 bytes come back and longer text is cut there. A missing property, a
// vanished window or data in 16 or 32 bit items gives nullopt.
std::optional<std::string> textProperty(xcb_connection_t* connection, xcb_window_t window,
                                        xcb_atom_t property) {
    auto reply = ownReply(xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
        nullptr));
    if (!reply || reply->format != 8 || reply->type == XCB_NONE) {
        return std::nullopt;
    }
    const auto* bytes = static_cast<const char*>(xcb_get_property_value(reply.get()));
    return std::string(bytes, xcb_get_property_value_length(reply.get()));
}

}  // namespace

X11ForeignWindows::X11ForeignWindows(RunLoop& runLoop, std::string display)
    : runLoop_(runLoop), display_(std::move(display)) {}

X11ForeignWindows::~X11ForeignWindows() {
    disconnect();
}

// Returns false, with nothing kept, when no server or no such screen is found. A call while
// already connected returns true and leaves the earlier handler in place; the new one is dropped.
bool X11ForeignWindows::connect(EventHandler onEvent) {
    if (connection_) {
        return true;
    }
    int screenNumber = 0;
    xcb_connection_t* connection =
        xcb_connect(display_.empty() ? nullptr : display_.c_str(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        // XCB hands back a connection object even on failure, and it still has to be released.
        xcb_disconnect(connection);
        return false;
    }
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    // Walks to the screen the display name asked for: ":0.1" gives screenNumber 1 and so one step.
    // If the list runs out first, rem is 0 and the connection is given up.
    for (int skip = 0; skip < screenNumber && roots.rem > 0; ++skip) {
        xcb_screen_next(&roots);
    }
    if (roots.rem == 0) {
        xcb_disconnect(connection);
        return false;
    }
    connection_ = connection;
    root_ = roots.data->root;
    // Never mapped: the reader's stop notice is sent to it.
    wakeWindow_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, wakeWindow_, root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    atoms_ = std::make_unique<Atoms>(Atoms{
        .clientList = internAtom(connection, "_NET_CLIENT_LIST"),
        .activeWindow = internAtom(connection, "_NET_ACTIVE_WINDOW"),
        .supportingWmCheck = internAtom(connection, "_NET_SUPPORTING_WM_CHECK"),
        .wmPid = internAtom(connection, "_NET_WM_PID"),
        .wmName = internAtom(connection, "_NET_WM_NAME"),
        .utf8String = internAtom(connection, "UTF8_STRING"),
        .wmWindowType = internAtom(connection, "_NET_WM_WINDOW_TYPE"),
        .wmWindowTypeNormal = internAtom(connection, "_NET_WM_WINDOW_TYPE_NORMAL"),
        .wmState = internAtom(connection, "_NET_WM_STATE"),
        .wmStateHidden = internAtom(connection, "_NET_WM_STATE_HIDDEN"),
        .wmStateMaximizedVert = internAtom(connection, "_NET_WM_STATE_MAXIMIZED_VERT"),
        .wmStateMaximizedHorz = internAtom(connection, "_NET_WM_STATE_MAXIMIZED_HORZ"),
        .wmStateFullscreen = internAtom(connection, "_NET_WM_STATE_FULLSCREEN"),
        .iccWmState = internAtom(connection, "WM_STATE"),
        .frameExtents = internAtom(connection, "_NET_FRAME_EXTENTS"),
        .moveResizeWindow = internAtom(connection, "_NET_MOVERESIZE_WINDOW"),
    });
    // Read once per connection. The answer decides how windows are listed, how they are moved and
    // which notices lead to a rescan.
    hasWindowManager_ = !propertyCardinals(connection_, root_, atoms_->supportingWmCheck).empty();
    const std::uint32_t rootEvents =
        XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Selected before the windows are listed below, so that a window appearing during the listing
    // still leaves a notice in the queue for the reader to find. Selecting afterwards would open a
    // gap in which it could be missed.
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &rootEvents);

    onEvent_ = std::move(onEvent);
    // Each connection gets its own flag. Tasks still queued from an earlier connection hold the
    // old one, which stays false, so they cannot come to life after a reconnect.
    delivering_ = std::make_shared<std::atomic<bool>>(true);
    {
        // The windows already there are the starting point, not news.
        std::lock_guard lock(mutex_);
        knownWindows_.clear();
        for (const auto window : topLevelWindows()) {
            if (const auto pid = processOf(window)) {
                knownWindows_[*pid].insert(window);
                selectEvents(window);
            }
        }
        const auto active = activeWindowAnyApplication();
        // Zero stands for no known active process, so the first activation with a process is
        // reported as a change.
        activePid_ = active ? processOf(*active).value_or(0) : 0;
    }
    xcb_flush(connection_);
    // Started last: the reader uses the atoms, the handler and the known windows without waiting
    // for them to be set. Notices that came earlier wait in the connection's queue.
    reader_ = std::thread([this] { readEvents(); });
    log::line(hasWindowManager_ ? "Window reservation: connected to the window manager"
                                : "Window reservation: no window manager, windows are configured "
                                  "directly");
    return true;
}

// Ends the reader and clears the state of the connection; does nothing when not connected. It
// joins the reader, so it must not run on that thread. Event handlers may call it, as they run
// from the run loop.
void X11ForeignWindows::disconnect() {
    if (!connection_) {
        return;
    }
    // First of all, so that events already posted to the run loop do nothing when their turn
    // comes.
    delivering_->store(false);
    // An event to our own window wakes the reader, which then ends.
    xcb_client_message_event_t stop{};
    stop.response_type = XCB_CLIENT_MESSAGE;
    stop.format = 32;
    stop.window = wakeWindow_;
    // With an empty event mask the server sends the event to the client that created the window,
    // which is this connection. That is why wakeWindow_ needs no event selection.
    xcb_send_event(connection_, 0, wakeWindow_, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&stop));
    xcb_flush(connection_);
    // The reader blocks inside the connection and reads onEvent_, so it has to be gone before
    // either is released. If the connection broke earlier, the reader has ended by itself and join
    // returns at once.
    reader_.join();
    xcb_disconnect(connection_);
    connection_ = nullptr;
    onEvent_ = nullptr;
    std::lock_guard lock(mutex_);
    // Window ids can be used again by the server, so counts and marks must not reach into the next
    // connection.
    configureCounts_.clear();
    writeMarks_.clear();
    knownWindows_.clear();
}

// Lists the windows that count as application windows. Under a window manager the root's children
// are often frames put around the real windows, so the manager's own client list is used. Without
// one, the root's children are the windows themselves. A failed query gives an empty list.
std::vector<ForeignWindowId> X11ForeignWindows::topLevelWindows() const {
    std::vector<ForeignWindowId> result;
    if (hasWindowManager_) {
        for (const auto window : propertyCardinals(connection_, root_, atoms_->clientList)) {
            result.push_back(window);
        }
        return result;
    }
    auto tree =
        ownReply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, root_), nullptr));
    if (!tree) {
        return result;
    }
    const auto* children = xcb_query_tree_children(tree.get());
    for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
        auto attributes = ownReply(xcb_get_window_attributes_reply(
            connection_, xcb_get_window_attributes(connection_, children[index]), nullptr));
        // Menus and tooltips place themselves and are never managed.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
            !attributes->override_redirect) {
            // A window can vanish between the tree query and this one; it then has no attributes
            // and is skipped.
            result.push_back(children[index]);
        }
    }
    return result;
}

std::optional<std::int32_t> X11ForeignWindows::processOf(ForeignWindowId window) const {
    const auto values = propertyCardinals(connection_, window, atoms_->wmPid);
    if (!values.empty() && values.front() != 0) {
        return static_cast<std::int32_t>(values.front());
    }
    // A window that does not say its process is still some program's: the X connection that
    // made it, known by the bits of its id above the server's per-connection mask, stands for
    // the program. Linux keeps process ids below 2^22, so these never meet a real one.
    const std::uint32_t mask = xcb_get_setup(connection_)->resource_id_mask;
    if (mask == 0 || window == 0) {
        return std::nullopt;
    }
    const auto connectionIndex = (static_cast<std::uint32_t>(window) & ~mask) / (mask + 1);
    constexpr std::int32_t unnamedProcessBase = 1 << 30;
    return unnamedProcessBase + static_cast<std::int32_t>(connectionIndex & 0x0FFFFFFF);
}

std::optional<ForeignWindowId> X11ForeignWindows::activeWindowAnyApplication() const {
    const auto values = propertyCardinals(connection_, root_, atoms_->activeWindow);
    if (values.empty() || values.front() == XCB_NONE) {
        return std::nullopt;
    }
    return values.front();
}

std::string X11ForeignWindows::windowClass(ForeignWindowId window) const {
    // WM_CLASS holds the instance and the class, each ending in a zero byte.
    const auto value = textProperty(connection_, window, XCB_ATOM_WM_CLASS);
    if (!value) {
        return {};
    }
    const auto split = value->find('\0');
    if (split == std::string::npos) {
        return *value;
    }
    // The instance and the class, as in "xterm\0XTerm\0", are parted at the first zero byte; the
    // class is kept and its closing zero removed. Text without a zero byte is returned whole
    // above.
    std::string name = value->substr(split + 1);
    name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
    return name;
}

// Groups the top-level windows by process, in ascending order of process id. The first window met
// gives the program its name and, in lower case, its identifier; further windows can only turn
// regular on. Each window costs several round trips to the server.
std::vector<ForeignApplication> X11ForeignWindows::applications() const {
    if (!connection_) {
        return {};
    }
    std::map<std::int32_t, ForeignApplication> byPid;
    for (const auto window : topLevelWindows()) {
        const auto pid = processOf(window);
        if (!pid) {
            continue;
        }
        auto [entry, isNew] = byPid.try_emplace(*pid);
        auto& application = entry->second;
        if (isNew) {
            application.processID = *pid;
            application.name = windowClass(window);
            application.bundleIdentifier = application.name;
            // The lambda takes unsigned char because tolower is undefined for negative values,
            // which bytes above 127 can be as plain char.
            std::transform(application.bundleIdentifier.begin(), application.bundleIdentifier.end(),
                           application.bundleIdentifier.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            application.regular = false;
        }
        const auto info = describe(window);
        application.regular =
            application.regular || (info && info->type != ForeignWindowType::other);
    }
    std::vector<ForeignApplication> result;
    for (auto& [pid, application] : byPid) {
        result.push_back(std::move(application));
    }
    return result;
}

std::vector<ForeignWindowId> X11ForeignWindows::windows(std::int32_t processID) const {
    std::vector<ForeignWindowId> result;
    if (!connection_) {
        return result;
    }
    for (const auto window : topLevelWindows()) {
        if (processOf(window) == processID) {
            result.push_back(window);
        }
    }
    return result;
}

// The active window belongs to the whole display, so this gives nullopt whenever another program
// is in front, even if the asked one has windows open.
std::optional<ForeignWindowId> X11ForeignWindows::activeWindow(std::int32_t processID) const {
    if (!connection_) {
        return std::nullopt;
    }
    const auto active = activeWindowAnyApplication();
    if (active && processOf(*active) == processID) {
        return active;
    }
    return std::nullopt;
}

std::optional<ForeignWindowInfo> X11ForeignWindows::describe(ForeignWindowId window) const {
    if (!connection_) {
        return std::nullopt;
    }
    const auto pid = processOf(window);
    if (!pid) {
        return std::nullopt;
    }
    ForeignWindowInfo info{.processID = *pid};
    const auto types = propertyCardinals(connection_, window, atoms_->wmWindowType);
    if (!types.empty()) {
        // The first type listed is the one the program prefers, so the rest are not looked at.
        // Without the property, info.type keeps its default.
        info.type = types.front() == atoms_->wmWindowTypeNormal ? ForeignWindowType::normal
                                                                : ForeignWindowType::other;
    }
    // _NET_WM_NAME comes first and the older WM_NAME is the fallback. Both are read in either
    // case, since the argument of value_or is evaluated before the call.
    info.title = textProperty(connection_, window, atoms_->wmName)
                     .value_or(textProperty(connection_, window, XCB_ATOM_WM_NAME).value_or(""));
    const auto states = propertyCardinals(connection_, window, atoms_->wmState);
    const auto iccState = propertyCardinals(connection_, window, atoms_->iccWmState);
    // Either sign is enough: the hidden state set by a window manager or the iconic value in
    // WM_STATE.
    info.minimized =
        std::find(states.begin(), states.end(), atoms_->wmStateHidden) != states.end() ||
        (!iccState.empty() && iccState.front() == iconicState);
    // One direction is enough, so a window stretched only vertically is reported as maximized too.
    info.maximized = std::any_of(states.begin(), states.end(), [&](std::uint32_t state) {
        return state == atoms_->wmStateMaximizedVert || state == atoms_->wmStateMaximizedHorz;
    });
    info.fullscreen =
        std::find(states.begin(), states.end(), atoms_->wmStateFullscreen) != states.end();
    return info;
}

X11ForeignWindows::Extents X11ForeignWindows::frameExtents(ForeignWindowId window) const {
    const auto values = propertyCardinals(connection_, window, atoms_->frameExtents);
    if (!hasWindowManager_ || values.size() < 4) {
        return {};
    }
    // _NET_FRAME_EXTENTS holds left, right, top and bottom in that order, and the values fill
    // Extents by position, so its fields must keep the same order.
    return {static_cast<double>(values[0]), static_cast<double>(values[1]),
            static_cast<double>(values[2]), static_cast<double>(values[3])};
}

std::optional<Rect> X11ForeignWindows::frame(ForeignWindowId window) const {
    if (!connection_) {
        return std::nullopt;
    }
    auto geometry = ownReply(
        xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
    // xcb_get_geometry gives a position relative to the parent, which may be a frame. Translating
    // the window's own corner (0, 0) gives its place on the root instead.
    auto origin = ownReply(xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
    if (!geometry || !origin) {
        return std::nullopt;
    }
    const Extents extents = frameExtents(window);
    const Point corner = displayOrigin();
    // Grows the client area to the outer frame. A client at (110, 130) sized 800 by 600, with
    // extents of 2 left, right and bottom and 30 top, gives (108, 100) and 804 by 632, before the
    // display corner is taken off.
    return Rect{origin->dst_x - extents.left - corner.x, origin->dst_y - extents.top - corner.y,
                geometry->width + extents.left + extents.right,
                geometry->height + extents.top + extents.bottom};
}

void X11ForeignWindows::selectEvents(ForeignWindowId window) const {
    xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &watchedEvents);
}

void X11ForeignWindows::noteWrite(ForeignWindowId window) {
    std::lock_guard lock(mutex_);
    // Remembers how many configure notices had come before the write. It must run before the
    // request is sent; otherwise a quick answer could be counted into the mark and awaitConfigured
    // would wait for another one.
    writeMarks_[window] = configureCounts_[window];
}

void X11ForeignWindows::setDisplayOrigin(Point origin) {
    std::lock_guard lock(mutex_);
    displayOrigin_ = origin;
}

Point X11ForeignWindows::displayOrigin() const {
    std::lock_guard lock(mutex_);
    return displayOrigin_;
}

// Common path of setSize and setPosition; a missing origin or size leaves that part of the window
// as it is. Origin and size describe the outer frame, with the origin relative to the display
// corner, as frame returns them.
void X11ForeignWindows::moveResize(ForeignWindowId window, std::optional<Point> origin,
                                   std::optional<Size> size) {
    if (origin) {
        const Point corner = displayOrigin();
        // Back to root coordinates, the reverse of frame: with the corner at (1920, 0), a request
        // for (100, 50) becomes (2020, 50).
        origin = Point{origin->x + corner.x, origin->y + corner.y};
    }
    // Events are selected and the mark set before the request leaves, so its notice reaches the
    // reader and counts as new.
    selectEvents(window);
    noteWrite(window);
    const Extents extents = frameExtents(window);
    // Takes the frame off: a width of 800 with 2 left and 2 right asks for a client of 796. The
    // lower bound of 1 is needed because X rejects a window of zero width or height.
    const auto clientWidth = size ? std::max(1.0, size->width - extents.left - extents.right) : 0;
    const auto clientHeight = size ? std::max(1.0, size->height - extents.top - extents.bottom) : 0;
    if (hasWindowManager_) {
        // North-west gravity: the position is the frame's top-left corner; the size is the
        // client's. Source 2 marks the request as a tool's, which managers honour.
        constexpr std::uint32_t northWestGravity = 1;
        constexpr std::uint32_t fromTool = 2u << 12;
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = static_cast<xcb_window_t>(window);
        message.type = atoms_->moveResizeWindow;
        // Bits 8 to 11 say which of x, y, width and height are meant; fields without their bit are
        // ignored. A move alone gives 0x2301, a resize alone 0x2C01.
        message.data.data32[0] = northWestGravity | fromTool |
                                 (origin ? (1u << 8) | (1u << 9) : 0) |
                                 (size ? (1u << 10) | (1u << 11) : 0);
        message.data.data32[1] = origin ? wireValue(origin->x) : 0;
        message.data.data32[2] = origin ? wireValue(origin->y) : 0;
        message.data.data32[3] = wireValue(clientWidth);
        message.data.data32[4] = wireValue(clientHeight);
        // Sent to the root with these two masks, the message reaches the window manager, which is
        // the client that selects redirection there.
        xcb_send_event(connection_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
    } else {
        std::uint16_t mask = 0;
        // The server reads the values in the order of the mask's bits: x, y, width, height. The
        // pushes below must keep that order.
        std::vector<std::uint32_t> values;
        if (origin) {
            mask |= XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
            values.push_back(wireValue(origin->x));
            values.push_back(wireValue(origin->y));
        }
        if (size) {
            mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
            values.push_back(wireValue(clientWidth));
            values.push_back(wireValue(clientHeight));
        }
        xcb_configure_window(connection_, static_cast<xcb_window_t>(window), mask, values.data());
    }
    xcb_flush(connection_);
}

bool X11ForeignWindows::setSize(ForeignWindowId window, Size size) {
    if (!connection_ || size.width < 1 || size.height < 1) {
        return false;
    }
    moveResize(window, std::nullopt, size);
    return true;
}

bool X11ForeignWindows::setPosition(ForeignWindowId window, Point origin) {
    if (!connection_) {
        return false;
    }
    moveResize(window, origin, std::nullopt);
    return true;
}

// Maximizing is a state kept by the window manager, so without one this returns false and sends
// nothing. True means that the request was sent, not that it was carried out.
bool X11ForeignWindows::setMaximized(ForeignWindowId window, bool maximized) {
    if (!connection_ || !hasWindowManager_) {
        return false;
    }
    selectEvents(window);
    noteWrite(window);
    constexpr std::uint32_t remove = 0;
    constexpr std::uint32_t add = 1;
    constexpr std::uint32_t fromTool = 2;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window);
    message.type = atoms_->wmState;
    message.data.data32[0] = maximized ? add : remove;
    // One message can change two states, so both directions switch together.
    message.data.data32[1] = atoms_->wmStateMaximizedVert;
    message.data.data32[2] = atoms_->wmStateMaximizedHorz;
    message.data.data32[3] = fromTool;
    xcb_send_event(connection_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection_);
    return true;
}

// Waits until the reader has counted a configure notice newer than the last noteWrite for this
// window, or returns false at the timeout. If the mark is 4, the fifth notice ends the wait. It
// blocks the calling thread, while the reader does the counting.
bool X11ForeignWindows::awaitConfigured(ForeignWindowId window, double timeoutSeconds) {
    if (!connection_) {
        return false;
    }
    xcb_flush(connection_);
    std::unique_lock lock(mutex_);
    return configured_.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                                [&] { return configureCounts_[window] > writeMarks_[window]; });
}

// Unlike selectEvents, this waits for the server's verdict, so false also tells that the window no
// longer exists.
bool X11ForeignWindows::watchWindow(ForeignWindowId window) {
    if (!connection_) {
        return false;
    }
    auto cookie = xcb_change_window_attributes_checked(
        connection_, static_cast<xcb_window_t>(window), XCB_CW_EVENT_MASK, &watchedEvents);
    auto error = ownReply(xcb_request_check(connection_, cookie));
    return !error;
}

bool X11ForeignWindows::isMouseButtonPressed() const {
    if (!connection_) {
        return false;
    }
    auto pointer = ownReply(
        xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr));
    // The mask holds the state of buttons 1 to 5 at the moment of the query, wherever the pointer
    // is. A failed query counts as not pressed.
    return pointer && (pointer->mask & anyButtonMask) != 0;
}

// ---- Reader thread

void X11ForeignWindows::readEvents() {
    // Sleeps until an event comes: the connection wakes it also when a reply read on another
    // thread takes events off the socket. It ends at the stop notice or a broken connection.
    while (auto* raw = xcb_wait_for_event(connection_)) {
        auto event = ownReply(raw);
        // The top bit marks events sent by a client instead of the server. It is cleared so that
        // the stop notice, and configure notices sent by a window manager, match their cases.
        // Errors arrive here as type 0 and fall to default.
        switch (event->response_type & ~0x80) {
            case XCB_CLIENT_MESSAGE:
                if (reinterpret_cast<xcb_client_message_event_t*>(raw)->window == wakeWindow_) {
                    return;
                }
                break;
            case XCB_CONFIGURE_NOTIFY: {
                const auto* notice = reinterpret_cast<xcb_configure_notify_event_t*>(raw);
                // Both the window and the root are watched, so without a manager one change
                // arrives twice. Counting both would let the second copy of an old change pass for
                // the answer to a new write.
                if (notice->event != notice->window) {
                    break;  // the same change seen from the parent
                }
                std::optional<std::int32_t> pid;
                {
                    std::lock_guard lock(mutex_);
                    // Counted for unknown windows too, as a caller may wait for one that is not in
                    // knownWindows_; only the event needs an owner.
                    ++configureCounts_[notice->window];
                    for (const auto& [owner, windows] : knownWindows_) {
                        if (windows.contains(notice->window)) {
                            pid = owner;
                        }
                    }
                }
                // Called after the lock is released, so a woken waiter can take the mutex at once.
                configured_.notify_all();
                if (pid) {
                    deliver(ForeignWindowEventKind::windowMoved, *pid, notice->window);
                }
                break;
            }
            case XCB_PROPERTY_NOTIFY: {
                const auto* notice = reinterpret_cast<xcb_property_notify_event_t*>(raw);
                // Watched windows report their property changes as well; only the root's matter
                // here.
                if (notice->window != root_) {
                    break;
                }
                if (notice->atom == atoms_->clientList) {
                    rescanWindows();
                } else if (notice->atom == atoms_->activeWindow) {
                    noteActiveWindow();
                }
                break;
            }
            case XCB_MAP_NOTIFY:
            case XCB_UNMAP_NOTIFY:
            case XCB_DESTROY_NOTIFY:
                // With a window manager its client list tells of windows coming and going, so
                // these notices would only repeat the work.
                if (!hasWindowManager_) {
                    rescanWindows();
                }
                break;
            default:
                break;
        }
    }
}

// Compares the windows of now with those known before and reports the difference. A new program
// gives applicationLaunched before its windowCreated events; one with no windows left gives
// applicationTerminated. A window closed while its program keeps others brings no event. It runs
// on the reader thread.
void X11ForeignWindows::rescanWindows() {
    std::map<std::int32_t, std::set<ForeignWindowId>> current;
    for (const auto window : topLevelWindows()) {
        if (const auto pid = processOf(window)) {
            current[*pid].insert(window);
        }
    }
    std::vector<ForeignWindowEvent> events;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [pid, windows] : current) {
            const auto known = knownWindows_.find(pid);
            if (known == knownWindows_.end()) {
                events.push_back({ForeignWindowEventKind::applicationLaunched, pid, std::nullopt});
            }
            for (const auto window : windows) {
                if (known == knownWindows_.end() || !known->second.contains(window)) {
                    selectEvents(window);
                    events.push_back({ForeignWindowEventKind::windowCreated, pid, window});
                }
            }
        }
        for (const auto& [pid, windows] : knownWindows_) {
            if (!current.contains(pid)) {
                events.push_back(
                    {ForeignWindowEventKind::applicationTerminated, pid, std::nullopt});
            }
        }
        // Replaced only after both comparisons, which need the old set.
        knownWindows_ = std::move(current);
    }
    xcb_flush(connection_);
    // The events were gathered under the lock and are posted after it, so mutex_ is not held while
    // calling into the run loop.
    for (const auto& event : events) {
        deliver(event.kind, event.processID, event.window);
    }
}

void X11ForeignWindows::noteActiveWindow() {
    const auto active = activeWindowAnyApplication();
    const auto pid = active ? processOf(*active) : std::nullopt;
    // With no active window activePid_ stays as it was, so returning to the same program reports a
    // focus change but no new activation.
    if (!pid) {
        return;
    }
    bool activated = false;
    {
        std::lock_guard lock(mutex_);
        activated = activePid_ != *pid;
        activePid_ = *pid;
    }
    if (activated) {
        deliver(ForeignWindowEventKind::applicationActivated, *pid, std::nullopt);
    }
    deliver(ForeignWindowEventKind::focusedWindowChanged, *pid, active);
}

void X11ForeignWindows::deliver(ForeignWindowEventKind kind, std::int32_t pid,
                                std::optional<ForeignWindowId> window) {
    // The task carries copies of the flag, the handler and the event and does not touch this
    // object, so it can run after the object is gone. The flag is checked when the task runs, not
    // when it is posted.
    runLoop_.post([delivering = delivering_, handler = onEvent_,
                   event = ForeignWindowEvent{kind, pid, window}] {
        if (delivering->load() && handler) {
            handler(event);
        }
    });
}

}  // namespace lumora::platform
