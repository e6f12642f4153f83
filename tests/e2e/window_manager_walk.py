#!/usr/bin/python3
"""Checks the strip under a real window manager with xterm clients, as a studio user meets it:
in Reserve Area the desktop keeps the strip's band free (a window maximised before and one
maximised after end at the strip's edge, a window moved and grown into the band in one request
ends beside it, a click into a maximised window leaves the strip uncovered) and the strip is no
task of its own; with the ISO picker or the Compare report open, a click into an xterm closes
it and leaves the xterm active, and a click on the empty desktop over minimised windows closes
it and leaves them minimised; a change of edge puts back the windows pushed for the old edge; Normal Window
gives every window back and makes the strip an ordinary window again.

Usage: window_manager_walk.py <edge: top|left> <screen width> <screen height>
Runs on the display with the window manager, the xterms ("before" maximised, "after",
"grown", "band" over the strip's band) and Lumora started.
"""

import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import screen_reader_walk as reader  # noqa: E402
import strip_menu  # noqa: E402

THICKNESS = 82
# How far the window manager lets a maximised window's border run under the strip, out of sight
# beyond the work area (icewm: 5).
BORDER = int(os.environ.get("MAXIMISED_BORDER", "0"))
# Whether the window manager grows maximised windows when the work area grows (icewm does not:
# they keep the size of the work area they were maximised in until maximised again).
REGROWS_MAXIMISED = os.environ.get("REGROWS_MAXIMISED", "1") == "1"
fail = reader.fail


def run(*command):
    return subprocess.run(command, capture_output=True, text=True, check=False).stdout


def window_id(title):
    found = run("xdotool", "search", "--onlyvisible", "--name", "^%s$" % title).split()
    return int(found[0]) if found else None


def cardinals(window, prop):
    """The property's numbers, or none when the window does not carry it."""
    line = run("xprop", "-id", str(window), prop)
    if "=" not in line:
        return None
    return [int(value, 0) for value in line.split("=", 1)[1].replace(",", " ").split()]


def frame(window):
    """The window's frame with the manager's decorations: x, y, width, height."""
    info = run("xwininfo", "-id", str(window))
    values = {}
    for line in info.splitlines():
        if ":" in line:
            name, value = line.split(":", 1)
            values[name.strip()] = value.strip()
    try:
        x, y = int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"])
        width, height = int(values["Width"]), int(values["Height"])
    except (KeyError, ValueError):
        return None
    left, right, top, bottom = cardinals(window, "_NET_FRAME_EXTENTS") or (0, 0, 0, 0)
    return (x - left, y - top, width + left + right, height + top + bottom)


def overlaps(a, b):
    return a[0] < b[0] + b[2] and b[0] < a[0] + a[2] and a[1] < b[1] + b[3] and b[1] < a[1] + a[3]


def band(edge, width, height):
    thickness = THICKNESS - BORDER
    return (0, 0, width, thickness) if edge == "top" else (0, 0, thickness, height)


def at_strip_edge(rect, edge):
    """The frame begins just beside the strip."""
    return rect is not None and \
        THICKNESS - BORDER <= (rect[1] if edge == "top" else rect[0]) <= THICKNESS


def wait_until(predicate, seconds=5):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if predicate():
            return True
        time.sleep(0.1)
    return predicate()


def expect(predicate, message, seconds=5):
    if not wait_until(predicate, seconds):
        fail(message())


def strip_window():
    return window_id("Lumora")


def name_of(window):
    return run("xprop", "-id", str(window), "WM_NAME").split("=", 1)[-1].strip() \
        if window else "none"


def active_window():
    line = run("xprop", "-root", "_NET_ACTIVE_WINDOW")
    value = line.split("#")[-1].strip() if "#" in line else ""
    return int(value, 16) if value else None


def choose_from_context_menu(edge, entry):
    strip_menu.choose_from_context_menu(frame(strip_window()), edge, entry)


def open_compare_report(app, strip):
    """The Compare tab, both folders of the session chosen, then "Compare": gives the report's
    window, or none."""
    controls = [node for node in reader.walk(strip) if node.getRole() in reader.CONTROL_ROLES]
    tab = reader.named(controls, "COMPARE")
    if not tab:
        return None
    reader.press(tab[0])
    time.sleep(0.5)
    for target, folder in (("Folder 1", "Shoot/Capture"), ("Folder 2", "Shoot/Output")):
        found = reader.named([node for node in reader.walk(strip)
                              if node.getRole() in reader.CONTROL_ROLES], target)
        if not found:
            return None
        reader.choose_folder(app, strip, found[0], os.path.join(os.getcwd(), folder))
    button = reader.wait_for(lambda: next(
        (node for node in reader.walk(strip) if node.getRole() in reader.CONTROL_ROLES and
         node.name == "Compare" and reader.has_state(node, pyatspi.STATE_SENSITIVE)), None), 20)
    return reader.open_popover(app, strip, button) if button is not None else None


def find_shell():
    app = reader.wait_for(reader.find_application, 30)
    shell = reader.strip_of(app, 30) if app else None
    return app, shell


def open_iso_picker():
    """Opens the ISO picker as a user does, which makes the strip the active window; the
    application's accessible, or none when the picker did not open."""
    app, shell = find_shell()
    iso = reader.wait_for(lambda: next(
        (node for node in reader.walk(shell) if node.getRole() in reader.CONTROL_ROLES and
         node.name == "ISO" and reader.text_of(node) not in (None, "", "-")), None), 20) \
        if shell else None
    if iso is None:
        fail("the strip shows no ISO value")
        return None
    box = iso.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    run("xdotool", "mousemove", str(box.x + box.width // 2), str(box.y + box.height // 2),
        "click", "1")
    if not reader.wait_for(lambda: len(reader.shown_windows(app)) > 1, 10):
        fail("the ISO picker did not open")
        return None
    time.sleep(0.3)
    return app


def is_minimised(window):
    return "_NET_WM_STATE_HIDDEN" in run("xprop", "-id", str(window), "_NET_WM_STATE")


def check_desktop_click_over_minimised_windows(ids, height):
    """A click on the empty desktop that only closes the picker activates nothing: the windows
    minimised under the pointer stay minimised."""
    hidden = [ids["before"], ids["after"]]
    for window in hidden:
        run("xdotool", "windowminimize", str(window))
    if not wait_until(lambda: all(is_minimised(window) for window in hidden)):
        fail("the maximised xterms could not be minimised")
        return
    app = open_iso_picker()
    if app is None:
        return
    run("xdotool", "mousemove", "40", str(height - 40), "click", "1")
    time.sleep(1)
    restored = [name_of(window) for window in hidden if not is_minimised(window)]
    if restored:
        fail("a click on the desktop with the ISO picker open restored %s" % restored)
    if len(reader.shown_windows(app)) > 1:
        fail("the ISO picker stays open after a click on the desktop")
    for window in hidden:
        run("wmctrl", "-i", "-a", str(window))
    wait_until(lambda: not any(is_minimised(window) for window in hidden))


def check_click_away_from_the_picker(ids, height):
    """A value picker holds the pointer while it shows: a click into an xterm closes it, and the
    xterm gets the keyboard."""
    app = open_iso_picker()
    if app is None:
        return
    run("xdotool", "mousemove", "40", str(height - 40), "click", "1")
    time.sleep(1)
    if active_window() not in ids.values():
        fail("1 s after a click into an xterm with the ISO picker open, %s is active" % (
            name_of(active_window())))
    if len(reader.shown_windows(app)) > 1:
        fail("the ISO picker stays open after a click into another application")


def check_click_away_from_the_report(ids, width, height):
    app, shell = find_shell()
    if shell is None or open_compare_report(app, shell) is None:
        fail("the Compare report did not open")
        return
    popover = window_id("Compare Folders")
    if popover is None:
        fail("the Compare report has no window named \"Compare Folders\"")
        return
    rect = frame(popover)
    if rect[0] < 0 or rect[1] < 0 or rect[0] + rect[2] > width or rect[1] + rect[3] > height:
        fail("the Compare report lies past the screen: %s" % (rect,))
    if "window id" not in run("xprop", "-id", str(popover), "WM_TRANSIENT_FOR"):
        fail("the Compare report is a window of its own, not the strip's")
    # Beside the report, on whichever xterm lies there.
    x = rect[0] // 2 if rect[0] > 20 else (rect[0] + rect[2] + width) // 2
    run("xdotool", "mousemove", str(x), str(rect[1] + 100), "click", "1")
    time.sleep(1)
    if active_window() not in ids.values():
        fail("1 s after a click into an xterm, %s is active, not the xterm" % (
            name_of(active_window())))
    if window_id("Compare Folders") is not None:
        fail("the Compare report stays open after a click into another application")


def main():
    edge, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    other = "left" if edge == "top" else "top"
    reserved = band(edge, width, height)
    print("%dx%d, strip at the %s" % (width, height, edge), flush=True)
    ids = {title: window_id(title) for title in ("before", "after", "grown", "band")}
    if not all(ids.values()) or strip_window() is None:
        fail("the xterms or the strip are not shown: %s, strip %s" % (ids, strip_window()))
        return 1
    originals = {title: frame(window) for title, window in ids.items()}
    # Pushed already as the strip came: where it was started.
    originals["band"] = (300, 0) + originals["band"][2:] if edge == "top" else \
        (0, 300) + originals["band"][2:]

    # The desktop keeps the band free: the window maximised before ends at the strip.
    expect(lambda: at_strip_edge(frame(ids["before"]), edge),
           lambda: "the window maximised before covers the band: %s" % (frame(ids["before"]),))
    strip = strip_window()
    states = run("xprop", "-id", str(strip), "_NET_WM_STATE", "_NET_WM_WINDOW_TYPE")
    if "_NET_WM_STATE_SKIP_TASKBAR" not in states and "_NET_WM_WINDOW_TYPE_DOCK" not in states:
        fail("the strip is in the task list: %s" % states.strip())
    # One maximised now.
    run("wmctrl", "-i", "-r", str(ids["after"]), "-b", "add,maximized_vert,maximized_horz")
    expect(lambda: at_strip_edge(frame(ids["after"]), edge),
           lambda: "the window maximised after covers the band: %s" % (frame(ids["after"]),))
    # Moved and grown into the band in one request.
    request = "0,600,0,500,%d" % (height - 40) if edge == "top" else "0,0,200,%d,500" % (width - 40)
    run("wmctrl", "-i", "-r", str(ids["grown"]), "-e", request)
    expect(lambda: not overlaps(frame(ids["grown"]), reserved),
           lambda: "the window moved and grown into the band stays in it: %s" % (
               frame(ids["grown"]),))
    expect(lambda: not overlaps(frame(ids["band"]), reserved),
           lambda: "the window over the band stays in it: %s" % (frame(ids["band"]),))
    pushed = {title: frame(window) for title, window in ids.items()}

    # A click into a maximised window raises it, and still the strip shows whole.
    before = frame(ids["before"])
    run("xdotool", "mousemove", str(before[0] + before[2] // 2),
        str(before[1] + before[3] // 2), "click", "1")
    time.sleep(0.5)
    covering = [title for title, window in ids.items() if overlaps(frame(window), reserved)]
    if covering:
        fail("after a click into the maximised window, %s cover the strip" % covering)

    # With the Compare report open, a click into an xterm leaves the xterm active. (The
    # strip's layout: the sidebar's report opens the same window.)
    if edge == "top":
        check_click_away_from_the_picker(ids, height)
        check_click_away_from_the_report(ids, width, height)
        check_desktop_click_over_minimised_windows(ids, height)

    # A change of edge puts back what was pushed for the old edge first.
    choose_from_context_menu(edge, other)
    new_band = band(other, width, height)
    for title in ("band", "grown"):
        expect(lambda title=title: frame(ids[title])[:2] == originals[title][:2] or
               (title == "grown" and overlaps(frame(ids[title]), reserved)),
               lambda title=title: "after the edge change the %s window stays pushed: %s" % (
                   title, frame(ids[title])))
    for title in ("before", "after"):
        expect(lambda title=title: at_strip_edge(frame(ids[title]), other) and
               -BORDER <= (frame(ids[title])[1] if other == "left" else frame(ids[title])[0]) <= 0,
               lambda title=title: "after the edge change the maximised %s window leaves the "
               "old band empty: %s" % (title, frame(ids[title])))
    expect(lambda: not any(overlaps(frame(window), new_band) for window in ids.values()),
           lambda: "after the edge change windows cover the new band: %s" % (
               {title: frame(window) for title, window in ids.items()},))

    # Normal Window: every window back, the strip an ordinary window.
    choose_from_context_menu(other, "Normal Window")
    expect(lambda: frame(ids["band"]) == originals["band"],
           lambda: "Normal Window leaves the band window at %s, not %s" % (
               frame(ids["band"]), originals["band"]))
    expect(lambda: not REGROWS_MAXIMISED or all(-BORDER <= value <= 0 for value in
                                                frame(ids["before"])[:2] + frame(ids["after"])[:2]),
           lambda: "Normal Window leaves the maximised windows short of the screen: %s %s" % (
               frame(ids["before"]), frame(ids["after"])))
    expect(lambda: cardinals(strip_window(), "_NET_WM_STRUT_PARTIAL") is None and
           "SKIP_TASKBAR" not in run("xprop", "-id", str(strip_window()), "_NET_WM_STATE"),
           lambda: "in Normal Window the strip still reserves its band or skips the task list")
    print("pushed: %s" % pushed, flush=True)
    return 1 if reader.failures else 0


if __name__ == "__main__":
    sys.exit(main())
