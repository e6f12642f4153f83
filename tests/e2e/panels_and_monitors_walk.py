#!/usr/bin/env python3
"""Reserve Area beside a desktop's own panel and on two monitors, under a real window manager
with xterm clients; runs on its own display (see reserve-area-beside-panels-and-monitors).

Usage: panels_and_monitors_walk.py <scenario> <lumora> <foreign-window-client> <work folder>
Scenarios:
  icewm-top        icewm's task bar at the top, the strip at the top
  icewm-bottom     icewm's default task bar at the bottom, the strip at the bottom
  openbox-panel    openbox with a 30 px panel stand-in at the top, the strip at the top
  openbox-two      two 1920 x 1080 monitors side by side, the strip at every edge of each
  openbox-removed  the sidebar on the right monitor's right edge, that monitor removed
  hops-top         two monitors side by side, the strip moved four times between their tops
  hops-bottom      the same at their bottoms
  hops-stacked     two monitors one above the other, the strip moved between their tops
  icewm-slides     icewm: a window at the top and the left edge given back after Normal Window,
                   an edge change and quitting; out of Alt+Tab; fullscreen and back untouched
  inner-edge       the sidebar at the edge between two monitors: nudged, a window without a
                   process id and one across the seam moved clear, the strip moved to the other
                   monitor's inner edge, that monitor removed
"""

import os
import re
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import strip_menu  # noqa: E402

scenario, lumora, client, work = sys.argv[1:5]
processes = []
failures = []


def fail(message):
    failures.append(message)
    print("FAILED:", message, flush=True)


def output(*args):
    return subprocess.run(args, capture_output=True, text=True).stdout


def start(*args, log=None, env=None):
    sink = open(log, "w") if log else subprocess.DEVNULL
    process = subprocess.Popen(args, stdout=sink, stderr=subprocess.STDOUT, env=env)
    processes.append(process)
    return process


def cardinals(args):
    text = output("xprop", *args)
    if "=" not in text:
        return []
    return [int(value) for value in re.findall(r"-?\d+", text.split("=", 1)[1])]


def geometry(window):
    """The client area's (x, y, width, height) in root coordinates."""
    text = output("xwininfo", "-id", window)
    values = {}
    for key, label in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                       ("w", "Width"), ("h", "Height")):
        found = re.search(label + r":\s+(-?\d+)", text)
        if not found:
            return None
        values[key] = int(found.group(1))
    return values["x"], values["y"], values["w"], values["h"]


def frame(window):
    """The window with its decorations."""
    client_area = geometry(window)
    if client_area is None:
        return None
    extents = cardinals(["-id", window, "_NET_FRAME_EXTENTS"]) or [0, 0, 0, 0]
    left, right, top, bottom = extents[:4]
    x, y, w, h = client_area
    return x - left, y - top, w + left + right, h + top + bottom


def is_maximized(window):
    return "_NET_WM_STATE_MAXIMIZED_VERT" in output("xprop", "-id", window, "_NET_WM_STATE")


def wait_until(condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    return condition()


def find_window(title):
    ids = output("xdotool", "search", "--onlyvisible", "--name", "^%s$" % title).split()
    return ids[0] if ids else None


def xterm(title, spec):
    start("xterm", "-T", title, "-geometry", spec, "-e", "sleep", "600")
    window = wait_until(lambda: find_window(title), 10)
    if not window:
        raise SystemExit("the xterm %s did not appear" % title)
    return window


def maximize(window, title):
    subprocess.run(["wmctrl", "-r", title, "-b", "add,maximized_vert,maximized_horz"])
    wait_until(lambda: is_maximized(window), 5)
    time.sleep(0.3)


def strip_window():
    """Lumora's strip: its mapped window 82 pixels thick."""
    for window in output("xdotool", "search", "--onlyvisible", "--name", "^Lumora$").split():
        area = geometry(window)
        if area and 82 in (area[2], area[3]) and max(area[2], area[3]) >= 600:
            return window
    return None


def start_lumora(edge):
    settings = os.path.join(os.environ["XDG_DATA_HOME"], "Lumora", "settings.json")
    with open(settings, "w") as file:
        file.write('{"dockEdge": "%s", "windowStackingMode": "reserveArea"}' % edge)
    log = os.path.join(work, "lumora.log")
    process = start(lumora, log=log)
    for _ in range(600):
        if "Lumora ready" in open(log).read() or process.poll() is not None:
            break
        time.sleep(0.1)
    window = wait_until(strip_window, 10)
    if not window:
        raise SystemExit("the strip did not show")
    return process, window


def quit_lumora(process):
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(20)
    except subprocess.TimeoutExpired:
        process.kill()
    processes.remove(process)


def window_manager(command, env=None):
    start(*command, log=os.path.join(work, "manager.log"), env=env)
    if not wait_until(lambda: "window id" in output("xprop", "-root", "_NET_SUPPORTING_WM_CHECK"),
                      10):
        raise SystemExit("the window manager did not start")
    time.sleep(0.5)


def set_monitors(primary):
    """Two 1920 x 1080 monitors side by side on the one X screen; `primary` is L or R. L takes
    the display's output, which ends the monitor the server keeps for it, and is defined once (a
    monitor given the output again is refused); R is defined again to take the primary mark."""
    listed = output("xrandr", "--listmonitors").replace("*", " ")
    if not re.search(r"\sL\s", listed):
        subprocess.run(["xrandr", "--setmonitor", "*L", "1920/508x1080/286+0+0", "screen"],
                       check=True, capture_output=True)
    if re.search(r"\sR\s", listed):
        subprocess.run(["xrandr", "--delmonitor", "R"], check=True)
    mark = "*" if primary == "R" else ""
    subprocess.run(["xrandr", "--setmonitor", mark + "R", "1920/508x1080/286+1920+0", "none"],
                   check=True, capture_output=True)
    time.sleep(1)


def open_preferences(strip):
    """Preferences, opened from the strip with its shortcut; gives its window."""
    subprocess.run(["xdotool", "windowactivate", "--sync", strip])
    time.sleep(0.3)
    subprocess.run(["xdotool", "key", "ctrl+comma"])
    window = wait_until(lambda: find_window("Lumora Preferences"), 10)
    if not window:
        raise SystemExit("Preferences did not open")
    time.sleep(0.5)
    return window


def set_layout(layout):
    """Two 1920 x 1080 monitors on the one X screen, the first (L) primary: "side" by side or
    "stacked" one above the other."""
    second = "+1920+0" if layout == "side" else "+0+1080"
    subprocess.run(["xrandr", "--setmonitor", "*L", "1920/508x1080/286+0+0", "screen"],
                   check=True, capture_output=True)
    subprocess.run(["xrandr", "--setmonitor", "R", "1920/508x1080/286" + second, "none"],
                   check=True, capture_output=True)
    time.sleep(1)


def docked(edge, monitor):
    x, y, w, h = monitor
    return {"top": (x, y, w, 82), "bottom": (x, y + h - 82, w, 82),
            "left": (x, y, 82, h), "right": (x + w - 82, y, 82, h)}[edge]


def band_depth(edge, monitor, window):
    """How far from the monitor's edge the window begins: the band it leaves to the strip."""
    x, y, w, h = monitor
    f = frame(window)
    if not f:
        return None
    return {"top": f[1] - y, "bottom": (y + h) - (f[1] + f[3]),
            "left": f[0] - x, "right": (x + w) - (f[0] + f[2])}[edge]


def is_whole_on(monitor, rect):
    x, y, w, h = monitor
    return rect and x <= rect[0] and y <= rect[1] and rect[0] + rect[2] <= x + w and \
        rect[1] + rect[3] <= y + h


# ---- icewm with its task bar, and openbox with a panel stand-in


def beside_a_panel(manager, edge, panel):
    window_manager(manager[0], manager[1])
    if panel:
        start(client, "--top-panel", "0", "0", "1920", "30")
        time.sleep(0.5)
    window = xterm("max", "80x24+300+300")
    maximize(window, "max")
    process, strip = start_lumora(edge)

    def settled():
        s = geometry(strip)
        f = frame(window)
        if not s or not f:
            return None
        if edge == "top" and (s[1] >= 200 or f[1] < s[1] + s[3] - allowance):
            return None
        if edge == "bottom" and (s[1] < 800 or f[1] + f[3] > s[1] + allowance):
            return None
        return s, f

    result = wait_until(settled, 8)
    s, f = geometry(strip), frame(window)
    strut = cardinals(["-id", strip, "_NET_WM_STRUT_PARTIAL"])
    print("%s: strip %s, maximised frame %s, strut %s, work area %s" % (
        scenario, s, f, strut, cardinals(["-root", "_NET_WORKAREA"])[:4]), flush=True)
    if not result:
        fail("the maximised window's frame %s covers the strip %s" % (f, s))
    if not strut:
        fail("the strip beside the panel reserves no band")
    quit_lumora(process)


if scenario in ("icewm-top", "icewm-bottom"):
    config = os.path.join(work, "icewm")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "preferences"), "w") as file:
        file.write("TaskBarAtTop=%d\n" % (1 if scenario == "icewm-top" else 0))
    environment = dict(os.environ, ICEWM_PRIVCFG=config)
    # icewm keeps a maximised window's 5 px border out of sight beyond the work area.
    allowance = 5
    beside_a_panel((["icewm"], environment), scenario.split("-")[1], panel=False)

elif scenario == "openbox-panel":
    allowance = 0
    beside_a_panel((["openbox", "--sm-disable"], None), "top", panel=True)

# ---- two monitors


elif scenario == "openbox-two":
    monitors = {"L": (0, 0, 1920, 1080), "R": (1920, 0, 1920, 1080)}
    cell = 16
    set_monitors("L")
    window_manager(["openbox", "--sm-disable"])
    titles = {"L": "left", "R": "right"}
    windows = {"L": xterm("left", "80x24+300+300"), "R": xterm("right", "80x24+2300+300")}
    for primary in ("L", "R"):
        other = "R" if primary == "L" else "L"
        if primary == "R":
            set_monitors(primary)
        # A change of monitors may have the window manager place windows anew.
        for name, title in titles.items():
            subprocess.run(["wmctrl", "-r", title, "-b", "remove,maximized_vert,maximized_horz"])
            subprocess.run(["wmctrl", "-r", title, "-e",
                            "0,%d,300,500,400" % (monitors[name][0] + 300)])
            time.sleep(0.3)
            maximize(windows[name], title)
        before = {name: frame(window) for name, window in windows.items()}
        for edge in ("top", "bottom", "left", "right"):
            process, strip = start_lumora(edge)
            mx, my, mw, mh = monitors[primary]

            def ends_at_strip():
                s, f = geometry(strip), frame(windows[primary])
                if not s or not f:
                    return None
                sx, sy, sw, sh = s
                if not (mx <= sx and sx + sw <= mx + mw and my <= sy and sy + sh <= my + mh):
                    return None
                far = {"top": f[1] - (sy + sh), "bottom": (sy) - (f[1] + f[3]),
                       "left": f[0] - (sx + sw), "right": sx - (f[0] + f[2])}[edge]
                # A window maximised by the desktop ends at the strip; one the strip pushed
                # out sizes itself in character cells and ends up to one cell short of it.
                return (s, f) if 0 <= far <= cell else None

            result = wait_until(ends_at_strip, 8)
            s, f, o = geometry(strip), frame(windows[primary]), frame(windows[other])
            label = "monitor %s, %s edge" % (primary, edge)
            print("%s: strip %s, its monitor's window %s, the other's %s, strut %s" % (
                label, s, f, o, cardinals(["-id", strip, "_NET_WM_STRUT_PARTIAL"])), flush=True)
            if not result:
                fail("%s: the maximised window %s does not end at the strip %s" % (label, f, s))
            if o != before[other]:
                fail("%s: the other monitor's window moved: %s, was %s" % (label, o, before[other]))
            quit_lumora(process)
            if not wait_until(lambda: frame(windows[primary]) == before[primary], 5):
                fail("%s: not given back: %s, was %s" % (label, frame(windows[primary]),
                                                        before[primary]))
            if not is_maximized(windows[primary]):
                fail("%s: not maximised again after the strip quit" % label)

elif scenario == "openbox-removed":
    set_monitors("R")
    window_manager(["openbox", "--sm-disable"])
    window = xterm("left", "80x24+300+300")
    maximize(window, "left")
    process, strip = start_lumora("right")

    def cpu_seconds():
        fields = open("/proc/%d/stat" % process.pid).read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def state():
        return (geometry(strip), tuple(cardinals(["-id", strip, "_NET_WM_STRUT_PARTIAL"])),
                tuple(cardinals(["-root", "_NET_WORKAREA"])[:4]), frame(window))

    wait_until(lambda: geometry(strip) == (3758, 0, 82, 1080), 8)
    time.sleep(2)
    print("before: %s" % (state(),), flush=True)
    rest_start = cpu_seconds()
    time.sleep(5)
    at_rest = (cpu_seconds() - rest_start) / 5
    subprocess.run(["xrandr", "--delmonitor", "R"], check=True)
    removed_at = time.monotonic()
    samples = []
    while time.monotonic() - removed_at < 17:
        samples.append((time.monotonic() - removed_at, state()))
        time.sleep(0.1)
    final = samples[-1][1]
    for (t, a), (_, b) in zip(samples, samples[1:]):
        if a != b:
            print("  %.1f s: %s" % (t, b), flush=True)
    changes = sum(1 for a, b in zip(samples, samples[1:]) if a[1] != b[1])
    settled_at = next(t for t, s in reversed(samples) if s != final) if changes else 0
    busy_start = cpu_seconds()
    time.sleep(5)
    after = (cpu_seconds() - busy_start) / 5
    print("removed: %d changes, settled %.1f s after, final %s; CPU at rest %.1f %%, after %.1f %%"
          % (changes, settled_at, final, at_rest * 100, after * 100), flush=True)
    if settled_at > 2:
        fail("the strip, its strut and the work area settled only %.1f s after the removal "
             "(%d changes)" % (settled_at, changes))
    s, f = final[0], final[3]
    if s != (1838, 0, 82, 1080):
        fail("the strip %s is not at the remaining monitor's right edge" % (s,))
    if not f or not 0 <= s[0] - (f[0] + f[2]) <= 16:
        fail("the maximised window %s does not end at the strip %s" % (f, s))
    if after > at_rest + 0.02:
        fail("Lumora uses %.1f %% of a core after the change, %.1f %% at rest" % (
            after * 100, at_rest * 100))
    quit_lumora(process)

elif scenario in ("hops-top", "hops-bottom", "hops-stacked"):
    layout = "stacked" if scenario == "hops-stacked" else "side"
    edge = "bottom" if scenario == "hops-bottom" else "top"
    monitors = {"L": (0, 0, 1920, 1080),
                "R": (1920, 0, 1920, 1080) if layout == "side" else (0, 1080, 1920, 1080)}
    set_layout(layout)
    window_manager(["openbox", "--sm-disable"])
    titles = {"L": "left", "R": "right"}
    windows = {}
    for name, (mx, my, _, _) in monitors.items():
        windows[name] = xterm(titles[name], "80x24+%d+%d" % (mx + 300, my + 300))
        maximize(windows[name], titles[name])
    process, strip = start_lumora(edge)
    # A maximised window ends at the strip; one the strip pushed out sizes itself in character
    # cells and ends up to one cell short of it.
    cell = 16
    for hop in range(1, 5):
        to, away = ("R", "L") if hop % 2 else ("L", "R")
        target = docked(edge, monitors[to])
        # As a user drags it there: dropped on the same edge of the other monitor.
        subprocess.run(["xdotool", "windowmove", strip, str(target[0]), str(target[1])])

        def settled():
            depth = band_depth(edge, monitors[to], windows[to])
            return geometry(strip) == target and depth is not None and \
                82 <= depth <= 82 + cell and frame(windows[away]) == monitors[away] and \
                is_maximized(windows[away])

        ok = wait_until(settled, 8)
        print("hop %d to %s: strip %s, band %s px, strut %s, the window left behind %s%s" % (
            hop, to, geometry(strip), band_depth(edge, monitors[to], windows[to]),
            cardinals(["-id", strip, "_NET_WM_STRUT_PARTIAL"])[:4], frame(windows[away]),
            " maximised" if is_maximized(windows[away]) else ""), flush=True)
        if not ok:
            fail("hop %d: the strip %s is not flush at %s or the band is not one strip wide "
                 "(%s px), or the window left behind %s is not given back" % (
                     hop, geometry(strip), target, band_depth(edge, monitors[to], windows[to]),
                     frame(windows[away])))
    quit_lumora(process)

elif scenario == "inner-edge":
    left, right = (0, 0, 1920, 1080), (1920, 0, 1920, 1080)
    set_layout("side")
    window_manager(["openbox", "--sm-disable"])
    a = xterm("a", "80x24+300+300")
    maximize(a, "a")
    b = xterm("b", "80x24+2300+300")
    maximize(b, "b")
    process, strip = start_lumora("right")
    at_inner = (1838, 0, 82, 1080)
    wait_until(lambda: geometry(strip) == at_inner and
               band_depth("right", left, a) is not None and 82 <= band_depth("right", left, a),
               8)
    print("docked: strip %s, the left monitor's window %s" % (geometry(strip), frame(a)),
          flush=True)

    # Nudged 10 px off its edge: back at once, and the pushed window still clear of it.
    subprocess.run(["xdotool", "windowmove", strip, "1828", "0"])
    time.sleep(0.5)
    back = wait_until(lambda: geometry(strip) == at_inner, 5)
    print("nudged 10 px: strip %s, the pushed window %s" % (geometry(strip), frame(a)), flush=True)
    if not back:
        fail("nudged, the strip stays at %s" % (geometry(strip),))
    if frame(a)[0] + frame(a)[2] > 1838:
        fail("the pushed window %s overlaps the strip" % (frame(a),))

    # A window that does not say its process, over the band.
    start(client, "--no-pid", "1700", "400", "300", "200")
    nameless = wait_until(lambda: find_window("Foreign window"), 5)
    clear = wait_until(lambda: frame(nameless) and frame(nameless)[0] + frame(nameless)[2] <= 1838,
                       5)
    print("without a process id: %s" % (frame(nameless),), flush=True)
    if not clear:
        fail("the window without _NET_WM_PID stays over the band: %s" % (frame(nameless),))

    # A window moved across the seam, its centre on the right monitor and 70 px in the band.
    c = xterm("c", "80x24+2300+500")
    subprocess.run(["wmctrl", "-r", "c", "-e", "0,1850,500,-1,-1"])
    clear = wait_until(lambda: frame(c) and frame(c)[0] >= 1920, 5)
    print("across the seam: %s" % (frame(c),), flush=True)
    if not clear:
        fail("the window across the seam covers the strip: %s" % (frame(c),))

    quit_lumora(process)

    # Docked at the left edges now: moved onto the right monitor's, at the seam, and back.
    process, strip = start_lumora("left")
    wait_until(lambda: geometry(strip) == (0, 0, 82, 1080), 8)
    subprocess.run(["xdotool", "windowmove", strip, "1920", "0"])
    pushed = wait_until(lambda: geometry(strip) == (1920, 0, 82, 1080) and
                        band_depth("left", right, b) is not None and
                        82 <= band_depth("left", right, b), 8)
    print("at the right monitor's inner edge: strip %s, its window %s" % (
        geometry(strip), frame(b)), flush=True)
    if not pushed:
        fail("at the seam the right monitor's window %s covers the strip %s" % (
            frame(b), geometry(strip)))
    subprocess.run(["xdotool", "windowmove", strip, "0", "0"])
    given_back = wait_until(lambda: geometry(strip) == (0, 0, 82, 1080) and
                            frame(b) == right and is_maximized(b), 8)
    print("moved back: strip %s, the right monitor's window %s%s" % (
        geometry(strip), frame(b), " maximised" if is_maximized(b) else ""), flush=True)
    if not given_back:
        fail("after the strip left, the right monitor's window is %s, not maximised again" % (
            frame(b),))

    # Preferences moved to the right monitor and closed there.
    preferences = open_preferences(strip)
    subprocess.run(["wmctrl", "-r", "Lumora Preferences", "-e", "0,2600,300,-1,-1"])
    wait_until(lambda: frame(preferences) and frame(preferences)[0] >= 2500, 5)
    subprocess.run(["wmctrl", "-c", "Lumora Preferences"])
    wait_until(lambda: not find_window("Lumora Preferences"), 5)

    # Once more at the seam, and that monitor removed: every window whole on the one left, the
    # one the strip pushed maximised again.
    subprocess.run(["xdotool", "windowmove", strip, "1920", "0"])
    wait_until(lambda: geometry(strip) == (1920, 0, 82, 1080) and not is_maximized(b), 8)
    subprocess.run(["xrandr", "--delmonitor", "R"], check=True)
    everyone = (a, b, c, nameless)
    whole = wait_until(lambda: all(is_whole_on(left, frame(w)) for w in everyone) and
                       is_maximized(b), 8)
    print("monitor removed: strip %s, windows %s" % (
        geometry(strip), [frame(w) for w in everyone]), flush=True)
    if not whole:
        fail("after the monitor went, windows lie off the screen or the pushed one is not "
             "maximised again: %s" % ([frame(w) for w in everyone],))
    # Preferences opens again whole on the monitor that is left.
    preferences = open_preferences(strip)
    print("Preferences reopened at %s" % (frame(preferences),), flush=True)
    if not is_whole_on(left, frame(preferences)):
        fail("Preferences reopened at %s, not whole on the screen" % (frame(preferences),))
    quit_lumora(process)

elif scenario == "icewm-slides":
    config = os.path.join(work, "icewm")
    os.makedirs(config, exist_ok=True)
    window_manager(["icewm"], dict(os.environ, ICEWM_PRIVCFG=config))

    def at_home(window, home):
        return lambda: frame(window) is not None and frame(window)[:2] == home[:2]

    def from_menu(strip, edge, entry):
        # icewm maps the strip afresh a second after it leaves or joins its window switcher:
        # the menu is opened once it shows again.
        time.sleep(1.6)
        wait_until(lambda: "IsViewable" in output("xwininfo", "-id", strip), 5)
        strip_menu.choose_from_context_menu(geometry(strip), edge, entry)

    given_back = 0
    for edge, other, spec in (("top", "left", "80x10+200+40"), ("left", "top", "80x10+40+200")):
        window = xterm("slid-" + edge, spec)
        home = frame(window)
        process, strip = start_lumora(edge)
        axis = 1 if edge == "top" else 0

        def pushed():
            f = frame(window)
            return f is not None and f[axis] >= 82

        for step, leave in (("Normal Window", lambda: from_menu(strip, edge, "Normal Window")),
                            ("an edge change", lambda: from_menu(strip, edge, other)),
                            ("quitting", lambda: quit_lumora(process))):
            if not wait_until(pushed, 8):
                fail("%s edge: the window at %s is not clear of the band: %s" % (
                    edge, home[:2], frame(window)))
            leave()
            back = wait_until(at_home(window, home), 5)
            print("%s edge, %s: the window at %s, was %s" % (edge, step, frame(window)[:2],
                                                            home[:2]), flush=True)
            given_back += 1 if back else 0
            if not back:
                fail("%s edge, %s: the window is at %s, not back at %s" % (
                    edge, step, frame(window)[:2], home[:2]))
            if step == "Normal Window":
                from_menu(strip, edge, "Reserve Area")
            elif step == "an edge change":
                wait_until(lambda: geometry(strip) and geometry(strip)[2 if other == "left" else 3]
                           == 82, 5)
                from_menu(strip, other, edge)
                wait_until(lambda: geometry(strip) and geometry(strip)[2 if edge == "left" else 3]
                           == 82, 5)
    print("given back: %d of 6" % given_back, flush=True)

    # Out of Alt+Tab: however far the switcher goes, it never activates the strip.
    process, strip = start_lumora("top")
    one = xterm("one", "80x10+700+500")
    listed = set()
    for presses in range(1, 8):
        subprocess.run(["wmctrl", "-a", "one"])
        time.sleep(0.3)
        subprocess.run(["xdotool", "keydown", "alt"])
        for _ in range(presses):
            subprocess.run(["xdotool", "key", "Tab"])
            time.sleep(0.15)
        subprocess.run(["xdotool", "keyup", "alt"])
        time.sleep(0.4)
        active = re.findall(r"0x[0-9a-f]+", output("xprop", "-root", "_NET_ACTIVE_WINDOW"))
        if active:
            listed.add(output("xprop", "-id", active[0], "WM_NAME").split("=")[-1].strip())
    print("Alt+Tab reaches %s" % sorted(listed), flush=True)
    if '"Lumora"' in listed:
        fail("Alt+Tab reaches the strip")

    # Fullscreen and back: the window manager's alone, a maximised window maximised again.
    full = xterm("full", "80x24+500+300")
    maximize(full, "full")
    plain = xterm("plain", "80x24+900+400")
    kept = 0
    for window, title, trips in ((full, "full", 6), (plain, "plain", 3)):
        before, was_maximised = frame(window), is_maximized(window)
        for _ in range(trips):
            subprocess.run(["wmctrl", "-r", title, "-b", "add,fullscreen"])
            wait_until(lambda: "FULLSCREEN" in output("xprop", "-id", window, "_NET_WM_STATE"), 5)
            time.sleep(1)
            subprocess.run(["wmctrl", "-r", title, "-b", "remove,fullscreen"])
            wait_until(lambda: "FULLSCREEN" not in output("xprop", "-id", window,
                                                          "_NET_WM_STATE"), 5)
            time.sleep(1)
            same = frame(window) == before and is_maximized(window) == was_maximised
            kept += 1 if same else 0
            if not same:
                fail("%s after fullscreen and back: %s%s, was %s%s" % (
                    title, frame(window), " maximised" if is_maximized(window) else "", before,
                    " maximised" if was_maximised else ""))
    print("fullscreen and back: %d of 9 as they were (6 maximised, 3 plain)" % kept, flush=True)
    quit_lumora(process)

else:
    raise SystemExit("unknown scenario " + scenario)

for process in processes:
    process.kill()
sys.exit(1 if failures else 0)
