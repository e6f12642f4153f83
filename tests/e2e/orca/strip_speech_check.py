#!/usr/bin/python3
"""What Orca says while a blind photographer works the strip with the keyboard, checked against
what it should say. Runs under run-orca-check:

    tests/e2e/orca/run-orca-check build/src/app/qt/lumora . tests/e2e/orca/strip_speech_check.py

1. The Lock, armed and focused, stays armed through Orca's "read status bar" (Insert+KP_Enter
   twice) pressed four times 0.8 s apart, and through Return and the keypad's Enter; Space
   changes it. Prints how long AT-SPI took to answer while the Lock polls the camera.
2. A Tab walk round the strip: each camera value picker reads as a combo box with its value,
   each row of tabs as page tabs, the open one said as open, where-am-I giving "n of m" with the
   right count.
3. The ISO picker opens with no "Lumora frame" between the picker and its first row, and its rows
   read with the current one checked and their place in the list.
4. The camera popover, left open for 60 s, says nothing unprompted.
5. The Notes popover takes "5 ft" into Camera Height.
6. The context menu, opened with Shift+F10, says its first item; Right into the Dock Position
   submenu says its first choice, Left back out says Dock Position.
7. Docking to each edge from that menu says the new position once, the sidebar's edges as the
   strip's, with the focus back in the strip.
8. Back from the ISO picker (Escape, or a choice; ten returns) Orca does not name the region
   again, a choice's outcome is said once, and the picker opened again says its name once.
9. Tab and Shift+Tab round the strip name each region the focus enters.
10. The first Tab onto a line field says it (Distance to Subject, the preferences' Storage).
11. The first Tab onto each cell of a new light group in the Light Settings Table says it, and a
    Temp of 5600 is heard whole.
12. After Add from C1 in the References popover the keyboard is on the file it brought: a list
    item named by the file and what it is, said as it takes the focus and by where-am-I; the
    next Tab is heard; the count and the thumbnail have names.
13. Each window of Lumora opened from the keyboard (the preferences, the About panel, the
    welcome guide) and the window of a start that cannot go on are announced once; run it under
    a window manager (run-orca-check --window-manager).
Prints every figure it measures; exits non-zero when a check fails. Arguments name the parts
to run (walk, iso, lock, notes, camera, menu, dock, returns, regions, fields, lighttable,
references, windows); all but windows by default.
"""

import os
import re
import statistics
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import orca_speech  # noqa: E402
from orca_speech import OrcaSpeech, press_keys  # noqa: E402

reader = orca_speech.reader
pyatspi = reader.pyatspi

failures = []


def fail(message):
    failures.append(message)
    print("FAILED: " + message, flush=True)


def texts(utterances):
    return [utterance.text for utterance in utterances]


def application():
    app = reader.wait_for(reader.find_application, 30)
    if app is None:
        print("FAILED: Lumora is not on the accessibility bus")
        sys.exit(1)
    return app


def strip_window(app):
    return reader.wait_for(lambda: next((window for window in reader.shown_windows(app)
                                         if window.name == "Lumora"), None), 20)


def active_window(app):
    shown = reader.shown_windows(app)
    for window in shown:
        if reader.has_state(window, pyatspi.STATE_ACTIVE) and window.name != "Lumora":
            return window
    return strip_window(app)


def tab_stops(window):
    """The reader's Tab stops, text fields among them."""
    return reader.tab_stops(window) + [
        node for node in reader.walk(window) if node.getRole() == pyatspi.ROLE_TEXT and
        reader.has_state(node, pyatspi.STATE_FOCUSABLE)]


def focused(app, window=None):
    return reader.focused_among(tab_stops(window or active_window(app)))


def describe(node):
    return reader.describe(node) if node is not None else "nothing"


def settle(speech, quiet=0.6, longest=5):
    """Waits until Orca has been quiet for `quiet` seconds."""
    deadline = time.monotonic() + longest
    count = len(speech.said())
    last = time.monotonic()
    while time.monotonic() < deadline:
        time.sleep(0.1)
        now = len(speech.said())
        if now != count:
            count, last = now, time.monotonic()
        elif time.monotonic() - last >= quiet:
            return


def heard_about(speech, node, since):
    """Waits for Orca to speak of `node` (its name) after `since`, then for it to finish."""
    name = node.name.split("\n")[0][:20] if node is not None else ""
    if name:
        speech.wait_for(lambda text: name in text, 4, since=since)
    settle(speech, quiet=0.4)


def press_and_wait_for_move(keys, stops, seconds):
    """Presses `keys` and gives the stop among `stops` the focus moved to, waiting up to
    `seconds`; None when it did not move."""
    before = reader.focused_among(stops)
    press_keys(keys)
    return reader.wait_for(lambda: (lambda now: now if now is not None and (
        before is None or not reader.same_node(now, before)) else None)(
            reader.focused_among(stops)), seconds)


def tab_to(app, speech, wanted, limit=45, keys="Tab", window=None):
    """Presses Tab until the focused control is one `wanted` accepts; gives it, and what Orca
    said on the last press."""
    window = window or active_window(app)
    stops = tab_stops(window)
    for _ in range(limit):
        start = speech.mark()
        node = press_and_wait_for_move(keys, stops, 3)
        heard_about(speech, node, start)
        if node is not None and wanted(node):
            return node, texts(speech.said(start))
    return None, []


def where_am_i(speech):
    start = speech.mark()
    press_keys("KP_Enter")
    settle(speech, quiet=0.8)
    return " ".join(texts(speech.said(start)))


def check_lock(app, speech, log):
    lock, _ = tab_to(app, speech, lambda node: node.name == "Lock" and
                     node.getRole() == pyatspi.ROLE_CHECK_BOX)
    if lock is None:
        fail("Tab never reaches the Lock")
        return
    armed = lambda: reader.has_state(lock, pyatspi.STATE_CHECKED)  # noqa: E731
    if not armed():
        start = speech.mark()
        press_keys("space")
        if not reader.wait_for(armed, 10):
            # The Lock arms once the Set has saved settings.
            save, _ = tab_to(app, speech, lambda node: node.name == "Save", keys="shift+Tab")
            press_keys("space")
            time.sleep(1)
            tab_to(app, speech, lambda node: node.name == "Lock")
            press_keys("space")
        if not reader.wait_for(armed, 10):
            fail("Space does not arm the Lock")
            return
        settle(speech)
        print("Space on the Lock says: %s" % texts(speech.said(start)))
    errors_before = log_count(log, "keyEventError")

    # Orca's "read status bar" is the command key with the keypad's Enter, twice.
    start = speech.mark()
    for _ in range(4):
        press_keys("Insert+KP_Enter", "Insert+KP_Enter", delay_ms=60)
        time.sleep(0.8)
    settle(speech, quiet=1.0, longest=8)
    status_said = texts(speech.said(start))
    print("Read status bar, four times: the Lock reads %s; Orca said %s" % (
        "armed" if armed() else "DISARMED", status_said))
    if not armed():
        fail("Orca's read status bar disarmed the Lock")
    if not any("Live read" in text or "Lock" in text or "setting" in text.lower()
               for text in status_said):
        print("  (no status text was said: %s)" % status_said)

    for keys in ("Return", "KP_Enter", "Insert+KP_Enter"):
        press_keys(keys)
        time.sleep(0.8)
    if not armed():
        fail("Return or Enter changed the Lock")
    print("Return, KP_Enter and Insert+KP_Enter on the Lock: it reads %s" % (
        "armed" if armed() else "DISARMED"))
    print("Qt's bridge logged %d key replies that timed out during these keys" % (
        log_count(log, "keyEventError") - errors_before))

    # What a reader's query costs while the armed Lock polls the camera.
    timings = []
    for _ in range(200):
        began = time.monotonic()
        lock.getState()
        lock.name  # noqa: B018
        timings.append((time.monotonic() - began) * 1000)
        time.sleep(0.01)
    timings.sort()
    print("AT-SPI state and name of the Lock while it polls, 200 queries: median %.2f ms, "
          "95th %.2f ms, longest %.2f ms" % (statistics.median(timings),
                                             timings[int(len(timings) * 0.95)], timings[-1]))
    if timings[-1] > 250:
        fail("a query waited %.0f ms while the camera polls" % timings[-1])

    start = speech.mark()
    press_keys("space")
    if not reader.wait_for(lambda: not armed(), 10):
        fail("Space does not disarm the Lock")
    settle(speech)
    print("Space on the armed Lock says: %s" % texts(speech.said(start)))


def log_count(path, word):
    try:
        with open(path, encoding="utf-8", errors="replace") as file:
            return sum(1 for line in file if word in line)
    except OSError:
        return 0


PICKERS = {"ISO": "100", "Shutter": "1/125", "Aperture": "f/8"}
TAB_ROWS = {"Utility panels": ["CAPTURE MODE", "ADJUST", "LIGHT TABLE", "SCRIPTER"],
            "Session panels": ["FOLDER", "COMPARE", "REFERENCES"]}


def stream(utterances):
    """What Orca said, one utterance after another, as one text to search."""
    return " | ".join(texts(utterances))


def check_tab_walk(app, speech):
    """One round of Tab from the strip's first control, with where-am-I on each tab. Orca
    speaks a moment after the focus moves, so what it said is read as one stream at the end."""
    strip = strip_window(app)
    stops = reader.tab_stops(strip)
    start = speech.mark()
    first = None
    for _ in range(3 * len(stops) + 5):
        node = press_and_wait_for_move("Tab", stops, 6)
        if node is None:
            continue
        heard_about(speech, node, start)
        if first is None:
            first = reader.node_key(node)
        elif reader.node_key(node) == first:
            break
        if node.getRole() == pyatspi.ROLE_PAGE_TAB:
            press_keys("KP_Enter")
            speech.wait_for(lambda text: "page tab list" in text, 4, since=start)
            settle(speech, quiet=0.5)
    settle(speech, quiet=1.5, longest=10)
    said = stream(speech.said(start))
    print("The Tab walk, as Orca said it: %s" % said)

    for name, value in PICKERS.items():
        if not re.search(r"%s combo box\. \| %s\." % (re.escape(name), re.escape(value)), said):
            fail("the %s picker is not read as a combo box with its value %s" % (name, value))
        if "%s combo box. | %s. | Saved: -" % (name, value) in said:
            fail("the %s picker's description reads a bare dash" % name)
    for row, titles in TAB_ROWS.items():
        opened = [title for title in titles if re.search(
            r"%s page tab\. \| (\d+ of \d+ ?\|? ?)?Open" % re.escape(title), said)]
        if len(opened) != 1:
            fail("the tabs of %s say %s open, not one" % (row, opened))
        for index, title in enumerate(titles):
            place = "%s page tab. | %d of %d" % (title, index + 1, len(titles))
            if place not in said:
                fail("where am I on the tab %s does not say \"%d of %d\"" % (
                    title, index + 1, len(titles)))


def check_iso_picker(app, speech):
    iso, _ = tab_to(app, speech, lambda node: node.name == "ISO")
    if iso is None:
        fail("Tab never reaches the ISO picker")
        return
    start = speech.mark()
    press_keys("Return")
    speech.wait_for(lambda text: "checked" in text, 6, since=start)
    settle(speech, quiet=0.8)
    where = speech.mark()
    press_keys("KP_Enter")
    # Orca answers seconds late on a busy machine: what Down says is told apart by waiting.
    speech.wait_for(lambda text: " of 4" in text, 8, since=where)
    settle(speech, quiet=1.5, longest=8)
    middle = speech.mark()
    press_keys("Down")
    speech.wait_for(lambda text: "200" in text, 8, since=middle)
    settle(speech, quiet=1.0)
    said = stream(speech.said(start))
    print("The ISO picker, opened with Return, where am I, Down: %s" % said)
    opening = said.split("checked")[0]
    if "Lumora frame" in opening:
        fail("\"Lumora frame\" is said between the ISO picker and its row")
    if not re.search(r"\| 100 checked\.", said):
        fail("the ISO picker's current row is not read as checked")
    if not re.search(r"100 checked\. \| 1 of 4", said):
        fail("where am I on the current ISO row does not say \"1 of 4\"")
    after = stream(speech.said(middle))
    if "200" not in after or "200 checked" in after:
        fail("the next row reads \"%s\"" % after)
    press_keys("Escape")
    reader.wait_for(lambda: (lambda node: node is not None and node.name == "ISO")(
        focused(app, strip_window(app))), 5)
    settle(speech)


def check_camera_popover(app, speech):
    camera, _ = tab_to(app, speech, lambda node: any(
        ancestor.name == "Camera" and ancestor.getRole() == pyatspi.ROLE_PANEL
        for ancestor in ancestors(node)) and node.getRole() == pyatspi.ROLE_PUSH_BUTTON)
    if camera is None:
        fail("Tab never reaches the camera button")
        return
    start = speech.mark()
    press_keys("space")
    speech.wait_for(lambda text: "frame" in text, 6, since=start)
    time.sleep(2)
    settle(speech, quiet=2.0, longest=10)
    opened = texts(speech.said(start))
    print("The camera popover opens saying: %s" % opened)
    press_keys("Tab")
    time.sleep(2)
    settle(speech, quiet=2.0, longest=10)
    tabbed = texts(speech.said(start))[len(opened):]
    print("  Tab in it: %s" % tabbed)
    if not any("percent" in text for text in opened + tabbed):
        fail("the camera popover never says its link health")
    quiet_from = speech.mark()
    time.sleep(60)
    unprompted = texts(speech.said(quiet_from))
    print("  left open 60 s, Orca said: %s" % unprompted)
    if unprompted:
        fail("the open camera popover made Orca speak unprompted: %s" % unprompted)
    press_keys("Escape")
    settle(speech)


def ancestors(node):
    found = []
    parent = node.parent
    while parent is not None and len(found) < 30:
        found.append(parent)
        parent = parent.parent
    return found


def open_notes(app, speech):
    """Tabs to Notes and opens its popover with Space; gives the popover's window."""
    notes, _ = tab_to(app, speech, lambda node: node.name == "Notes")
    if notes is None:
        fail("Tab never reaches Notes")
        return None
    press_keys("space")
    popover = reader.wait_for(lambda: (lambda window: window if window is not None and
                                       window.name != "Lumora" else None)(active_window(app)), 5)
    if popover is None:
        fail("Space on Notes opens no popover")
    return popover


def check_notes(app, speech):
    popover = open_notes(app, speech)
    if popover is None:
        return
    field, said = tab_to(app, speech, lambda node: node.name == "Camera Height", limit=30,
                         window=popover)
    if field is None:
        fail("Tab in the Notes popover never reaches Camera Height")
        press_keys("Escape")
        return
    print("Camera Height is reached saying: %s" % said)
    start = speech.mark()
    subprocess_type("5 ft")
    settle(speech)
    value = reader.text_of(field)
    print("  typed \"5 ft\": the field holds \"%s\"; Orca said %s" % (
        value, texts(speech.said(start))))
    if value is None or "5 ft" not in value:
        fail("Camera Height holds \"%s\" after typing 5 ft" % value)
    press_keys("shift+Tab")
    settle(speech)
    back = speech.mark()
    press_keys("Tab")
    settle(speech, quiet=1.0)
    heard = texts(speech.said(back))
    print("  back onto Camera Height it says %s" % heard)
    if not any("5 ft" in text for text in heard):
        fail("Camera Height holding \"5 ft\" is heard %s" % heard)
    press_keys("Escape")
    settle(speech)


def check_context_menu(app, speech):
    """Shift+F10, Right into Dock Position, Down, Left back out, Down through the window modes:
    each key says the item it reaches."""
    def said_after(*keys, wanted=None):
        start = speech.mark()
        press_keys(*keys)
        if wanted:
            speech.wait_for(lambda text: wanted in text, 6, since=start)
        settle(speech, quiet=1.0)
        return stream(speech.said(start))

    opened = said_after("shift+F10", wanted="Dock Position")
    print("The context menu opens from the keyboard saying: %s" % opened)
    entered = said_after("Right")
    print("  Right into Dock Position: %s" % entered)
    moved = said_after("Down")
    print("  Down in it: %s" % moved)
    left = said_after("Left", wanted="Dock Position")
    print("  Left out of it: %s" % left)
    modes = [said_after("Down") for _ in range(4)]
    print("  Down through the window modes: %s" % modes)
    rest = []
    for _ in range(8):
        rest.append(said_after("Down"))
        if rest[-1].startswith("Lumora"):
            break
    print("  Down on to the application's menu: %s" % rest)
    app_menu = [said_after("Right")] + [said_after("Down") for _ in range(6)]
    print("  Right into it and Down: %s" % app_menu)
    said_after("Escape")
    said_after("Escape")
    if "Dock Position" not in opened:
        fail("the context menu opens without saying its first item")
    if not entered.startswith("Top"):
        fail("Right into the Dock Position submenu says \"%s\", not its first choice" % entered)
    if not moved.startswith("Bottom"):
        fail("Down in the Dock Position submenu says \"%s\", not its second choice" % moved)
    if "Dock Position" not in left:
        fail("leaving the Dock Position submenu does not say Dock Position")
    if not modes[0].startswith("System Tray"):
        fail("Down after leaving the submenu says \"%s\", not the next item" % modes[0])


# The Dock Position submenu's choices, in its order.
DOCK_EDGES = ["Top", "Bottom", "Left side", "Right side"]


def check_docking(app, speech):
    """Docks the strip to each edge from the keyboard (Shift+F10, Right into Dock Position, Down
    to the edge, Return), turning it upright and back and moving it to the opposite edge: each
    move is said once, at every edge, the sidebar's included, and the focus is in the strip."""
    if focused(app, strip_window(app)) is None:
        tab_to(app, speech, lambda node: True)
    for edge in ("Right side", "Left side", "Bottom", "Top", "Left side", "Top"):
        spoken = "Dock position: " + edge
        start = speech.mark()
        press_keys("shift+F10")
        speech.wait_for(lambda text: "Dock Position" in text, 6, since=start)
        settle(speech, quiet=0.6)
        press_keys("Right")
        speech.wait_for(lambda text: text.startswith("Top"), 6, since=start)
        settle(speech, quiet=0.6)
        for _ in range(DOCK_EDGES.index(edge)):
            press_keys("Down")
            time.sleep(0.3)
        settle(speech, quiet=0.6)
        chosen = speech.mark()
        press_keys("Return")
        speech.wait_for(lambda text: spoken in text, 8, since=chosen)
        settle(speech, quiet=1.5, longest=10)
        said = texts(speech.said(chosen))
        count = sum(1 for text in said if spoken in text)
        print("Docking to %s from the keyboard says %s; \"%s\" %d times" % (
            edge, said, spoken, count))
        if count != 1:
            fail("docking to %s says \"%s\" %d times, not once" % (edge, spoken, count))
        strip = strip_window(app)
        if strip is None or focused(app, strip) is None:
            fail("docked to %s, nothing in the strip has the focus" % edge)
        else:
            print("  the focus is then on %s" % describe(focused(app, strip)))


def check_picker_returns(app, speech):
    """Opens the ISO picker from the keyboard and leaves it with Escape, then with a choice
    (Down, Return), five times each: coming back to the picker says the picker, not its region
    again, a choice's outcome is said once, and the picker, opened again, says its name once."""
    iso, _ = tab_to(app, speech, lambda node: node.name == "ISO")
    if iso is None:
        fail("Tab never reaches the ISO picker")
        return
    regions = 0
    for turn, leave in enumerate(("Escape", "Down Return") * 5):
        start = speech.mark()
        press_keys("Return")
        speech.wait_for(lambda text: "checked" in text, 6, since=start)
        settle(speech, quiet=0.8)
        opening = texts(speech.said(start))
        names = sum(1 for text in opening if text.rstrip(".") == "ISO" or
                    text.startswith("ISO ") and "combo box" not in text)
        print("The ISO picker opened (%d): %s; its name %d times" % (turn + 1, opening, names))
        if names > 1:
            fail("the ISO picker opened again says its name %d times" % names)
        back = speech.mark()
        press_keys(*leave.split())
        reader.wait_for(lambda: (lambda node: node is not None and node.name == "ISO")(
            focused(app, strip_window(app))), 5)
        speech.wait_for(lambda text: "ISO" in text, 6, since=back)
        settle(speech, quiet=1.5, longest=10)
        said = texts(speech.said(back))
        region = sum(1 for text in said if "Camera Settings panel" in text)
        regions += region
        sent = sum(1 for text in said if text.startswith("notification Sent "))
        print("Back from the ISO picker with %s: %s; \"Camera Settings panel\" %d times, "
              "the value's outcome %d times" % (leave, said, region, sent))
        if region:
            fail("back from the ISO picker with %s says its region again" % leave)
        if leave != "Escape" and sent > 1:
            fail("a choice in the ISO picker says its outcome %d times" % sent)
    print("\"Camera Settings panel\" over 10 returns from the ISO picker: %d times" % regions)


REGIONS = ("Set", "Camera", "Camera Settings", "Utility", "Session")


def region_of(node):
    """The strip region a control lies in, by the named group around it."""
    for ancestor in ancestors(node):
        if ancestor.getRole() == pyatspi.ROLE_PANEL and ancestor.name in REGIONS:
            return ancestor.name
    return None


def check_regions(app, speech):
    """Tabs once round the strip and back with Shift+Tab: each time the focus enters another
    region, Orca names the region, whichever way it came, except onto a page tab, whose
    surroundings Orca never speaks (its own rule)."""
    strip = strip_window(app)
    stops = reader.tab_stops(strip)
    unnamed = []
    entered = {}
    onto_page_tab = set()
    for keys in ("Tab", "shift+Tab"):
        previous = None
        for _ in range(len(stops) + 2):
            start = speech.mark()
            node = press_and_wait_for_move(keys, stops, 6)
            if node is None:
                continue
            heard_about(speech, node, start)
            region = region_of(node)
            if region is not None and previous is not None and region != previous:
                said = stream(speech.said(start))
                if node.getRole() == pyatspi.ROLE_PAGE_TAB:
                    print("  entering %s by %s onto the page tab %s: %s" % (region, keys,
                                                                          node.name, said))
                    onto_page_tab.add((region, keys))
                    previous = region
                    continue
                named = "%s panel" % region in said
                entered.setdefault((region, keys), []).append(named)
                if not named:
                    unnamed.append("%s by %s onto %s (said: %s)" % (region, keys, node.name,
                                                                   said))
            previous = region
    print("Regions entered, named or not: %s" % {
        "%s by %s" % key: value for key, value in entered.items()})
    for region in ("Utility", "Session"):
        for keys in ("Tab", "shift+Tab"):
            if (region, keys) not in entered and (region, keys) not in onto_page_tab:
                fail("a %s walk never enters the %s region" % (keys, region))
    for miss in unnamed:
        fail("the region is not named entering the %s" % miss)


def check_line_fields(app, speech):
    """The first Tab onto a line field says it: Distance to Subject in the Notes popover, after
    Camera Height, and Storage in the preferences window."""
    popover = open_notes(app, speech)
    if popover is None:
        return
    for name in ("Camera Height", "Distance to Subject"):
        field, said = tab_to(app, speech, lambda node: node.name == name, limit=30,
                             window=popover)
        print("The first Tab onto %s says %s" % (name, said))
        if field is None or not any(name in text for text in said):
            fail("the first Tab onto %s says %s" % (name, said))
    press_keys("Escape")
    settle(speech)
    start = speech.mark()
    press_keys("ctrl+comma")
    preferences = reader.wait_for(lambda: next((window for window in reader.shown_windows(app)
                                                if window.name == "Lumora Preferences"), None), 10)
    if preferences is None:
        fail("Ctrl+, opens no preferences window")
        return
    settle(speech, quiet=1.0)
    print("The preferences window opens saying %s" % texts(speech.said(start)))
    field, said = tab_to(app, speech, lambda node: node.name == "Storage", limit=40,
                         window=preferences)
    print("The first Tab onto Storage says %s" % said)
    if field is None or not any("Storage" in text for text in said):
        fail("the first Tab onto Storage says %s" % said)
    press_keys("Escape")
    settle(speech)


def on_strip_page(app, speech, tab, control, wanted):
    """Tabs to the strip's page tab `tab`, opens its page with Space and Tabs on to the control
    `wanted` accepts (`control` names it for a failure); gives the control, or None."""
    strip = strip_window(app)
    page, _ = tab_to(app, speech, lambda node: node.name == tab, window=strip)
    if page is None:
        fail("Tab never reaches the %s tab" % tab)
        return None
    press_keys("space")
    settle(speech)
    found, _ = tab_to(app, speech, wanted, window=strip)
    if found is None:
        fail("Tab never reaches %s" % control)
    return found


LIGHT_CELLS = ("Channel", "Group", "Type", "Label", "Modifier", "Power", "Meter", "Distance",
               "Temp")


def check_light_table(app, speech):
    """Opens the Light Settings Table from the keyboard, adds a light group and Tabs through its
    cells: the first Tab onto each cell, empty or not, says the cell; a Temp of 5600 typed in
    is heard whole as the focus comes back to it."""
    if on_strip_page(app, speech, "LIGHT TABLE", "Open Light Table",
                     lambda node: node.name == "Open Light Table") is None:
        return
    start = speech.mark()
    press_keys("space")
    table = reader.wait_for(lambda: next((window for window in reader.shown_windows(app)
                                          if window.name.lower() == "light settings table"),
                                         None), 10)
    settle(speech, quiet=1.0)
    print("Opening the Light Settings Table says %s" % texts(speech.said(start)))
    if table is None:
        fail("Open Light Table opens no Light Settings Table window")
        return
    add, _ = tab_to(app, speech, lambda node: node.name == "Add the next light group",
                    window=table)
    if add is None:
        fail("Tab never reaches Add the next light group")
        press_keys("Escape")
        return
    press_keys("space")
    reader.wait_for(lambda: any(node.name in LIGHT_CELLS for node in tab_stops(table)), 5)
    settle(speech)
    silent = []
    visited = set()
    for _ in range(2 * len(LIGHT_CELLS) + 4):
        start = speech.mark()
        node = press_and_wait_for_move("Tab", tab_stops(table), 4)
        heard_about(speech, node, start)
        if node is None or node.name not in LIGHT_CELLS:
            continue
        if node.name in visited:
            break
        visited.add(node.name)
        said = texts(speech.said(start))
        if not any(node.name in text for text in said):
            silent.append("%s (said %s)" % (node.name, said))
        if node.name == "Temp":
            press_keys("ctrl+a")
            subprocess_type("5600")
            press_keys("shift+Tab")
            settle(speech)
            back = speech.mark()
            press_and_wait_for_move("Tab", tab_stops(table), 4)
            settle(speech, quiet=1.0)
            heard = texts(speech.said(back))
            print("Back onto Temp holding 5600: %s" % heard)
            if not any(re.search(r"\b5600\b", text) for text in heard):
                fail("Temp holding 5600 is heard %s" % heard)
    print("Cells reached by Tab: %d of %d; silent on the first Tab: %s" % (
        len(visited), len(LIGHT_CELLS), silent))
    if len(visited) < len(LIGHT_CELLS):
        fail("Tab reaches %d of the %d cells of a light group" % (len(visited),
                                                                  len(LIGHT_CELLS)))
    for miss in silent:
        fail("the first Tab onto the light table's cell %s is silent" % miss)
    press_keys("Escape")
    settle(speech)


def focused_in(window):
    """The node of `window` that holds the keyboard focus, list items and table cells included."""
    return next((node for node in reader.walk(window)
                 if reader.has_state(node, pyatspi.STATE_FOCUSED)), None)


def wait_for_capture(seconds=20):
    """Waits for a capture file to land in the scenario's session folder."""
    folder = os.path.join(os.environ.get("LUMORA_WORK", "."), "Shoot")
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        for _, _, files in os.walk(folder):
            if any(not name.startswith(".") for name in files):
                return True
        time.sleep(0.2)
    return False


def check_references(app, speech):
    """A capture, then Add from C1 in the References popover by keys: the keyboard lands on the
    file the export brought, a list item named by the file and described by what it is, said as
    it takes the focus; where-am-I names it; the next Tab says where it went; the count badge
    and the tile's thumbnail have names."""
    orca_speech.fire_shutter()
    if not wait_for_capture():
        fail("no capture reached the session folder")
        return
    if on_strip_page(app, speech, "REFERENCES", "the References tile",
                     lambda node: "References" in node.name and
                     node.getRole() != pyatspi.ROLE_PAGE_TAB) is None:
        return
    press_keys("space")
    popover = reader.wait_for(lambda: next((window for window in reader.shown_windows(app)
                                            if window.name.lower() == "references"), None), 10)
    if popover is None:
        fail("the References tile opens no References popover")
        return
    settle(speech)
    add, _ = tab_to(app, speech, lambda node: node.name == "Add from C1", window=popover)
    if add is None:
        fail("Tab never reaches Add from C1")
        press_keys("Escape")
        return
    start = speech.mark()
    press_keys("space")
    item = reader.wait_for(lambda: (lambda node: node if node is not None and node.getRole() ==
                                    pyatspi.ROLE_LIST_ITEM else None)(focused_in(popover)), 30)
    settle(speech, quiet=1.0)
    said = texts(speech.said(start))
    print("Add from C1 then says %s" % said)
    if item is None:
        fail("after Add from C1 the focus is on %s" % describe(focused_in(popover)))
        press_keys("Escape")
        return
    print("After Add from C1 the focus is on %s, described %r" % (describe(item),
                                                                   item.description))
    if not re.search(r"\.\w+$", item.name) or item.description != "Reference file":
        fail("the item after Add from C1 reads %r, %r" % (item.name, item.description))
    if not any(item.name in text for text in said):
        fail("the item after Add from C1 is not said (said %s)" % said)
    heard = where_am_i(speech)
    print("Where-am-I on it says %r" % heard)
    if item.name not in heard:
        fail("where-am-I on the added item says %r" % heard)
    thumbnails = [node.name for node in reader.walk(item) if node.getRole() == pyatspi.ROLE_IMAGE]
    print("Its thumbnail: %s" % thumbnails)
    if thumbnails != ["Thumbnail of " + item.name]:
        fail("the added item's thumbnail reads %s" % thumbnails)
    counts = [node.name for node in reader.walk(popover)
              if re.fullmatch(r"\d+ reference files?", node.name or "")]
    print("The count reads %s" % counts)
    if not counts:
        fail("the References count has no name")
    start = speech.mark()
    press_keys("Tab")
    settle(speech, quiet=1.0)
    after = texts(speech.said(start))
    print("The next Tab says %s, onto %s" % (after, describe(focused_in(popover))))
    if not [text for text in after if text.strip().lower() != "tab"]:
        fail("the next Tab after the added item is silent (said %s)" % after)
    press_keys("Escape")
    settle(speech)


def window_announcements(speech, since, name):
    return [text for text in texts(speech.said(since))
            if text.strip().rstrip(".").lower() == (name + " frame").lower() or
            text.strip().rstrip(".").lower() == (name + " dialog").lower()]


def check_windows(app, speech):
    """Each window opened from the keyboard is announced once by its name: the preferences
    (Ctrl+Comma, three times, closed by Escape), from the Lumora menu of the strip's context
    menu the About panel and the welcome guide, and the window of a start that cannot go on."""
    for round in range(3):
        start = speech.mark()
        press_keys("ctrl+comma")
        reader.wait_for(lambda: next((window for window in reader.shown_windows(app)
                                      if window.name == "Lumora Preferences"), None), 10)
        settle(speech, quiet=1.5)
        heard = window_announcements(speech, start, "Lumora Preferences")
        print("Opening the preferences (%d) says %s" % (round + 1, texts(speech.said(start))))
        if len(heard) != 1:
            fail("opening the preferences announces it %d times" % len(heard))
        press_keys("Escape")
        settle(speech, quiet=1.0)
    for item, title in (("About Lumora", "About Lumora"),
                        ("Welcome to Lumora", "Welcome to Lumora")):
        opened = window_from_menu(app, speech, item, title)
        if opened is None:
            continue
        start, window = opened
        heard = window_announcements(speech, start, window.name)
        print("Opening %s says %s" % (window.name, texts(speech.said(start))))
        if len(heard) != 1:
            fail("opening %s announces it %d times" % (window.name, len(heard)))
        close_window(app, speech, window)
    check_start_refusal(speech)


def check_start_refusal(speech):
    """A second Lumora whose data folder cannot be made shows the "Lumora can't start" window:
    it is announced once too. It is closed with Return."""
    work = os.environ.get("LUMORA_WORK", ".")
    lumora = os.readlink("/proc/%s/exe" % os.environ["LUMORA_PID"])
    blocked = os.path.join(work, "not-a-folder")
    with open(blocked, "w"):
        pass
    start = speech.mark()
    refused = subprocess.Popen([lumora], env=dict(os.environ, XDG_DATA_HOME=blocked),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    speech.wait_for(lambda text: "can't start" in text or "can’t start" in text, 20,
                    since=start)
    settle(speech, quiet=1.5)
    said = texts(speech.said(start))
    heard = [text for text in said
             if re.fullmatch(r"Lumora can.t start (frame|dialog|alert)\.", text.strip())]
    print("A start that cannot go on says %s" % said)
    if len(heard) != 1:
        fail("the start refusal window is announced %d times" % len(heard))
    press_keys("Return")
    try:
        refused.wait(10)
    except subprocess.TimeoutExpired:
        refused.kill()
        fail("the refused start did not end after Return")
    settle(speech, quiet=1.0)


def close_window(app, speech, window):
    """Closes `window` with Escape, else Alt+F4, and waits for the strip to have the keyboard."""
    name = window.name
    start = speech.mark()
    for keys in ("Escape", "alt+F4"):
        press_keys(keys)
        gone = reader.wait_for(lambda: all(shown.name != name
                                           for shown in reader.shown_windows(app)) or None, 3)
        if gone:
            break
    settle(speech, quiet=1.0)
    strip = strip_window(app)
    print("Closing %s with %s says %s" % (name, keys, texts(speech.said(start))))
    if strip is not None and not reader.has_state(strip, pyatspi.STATE_ACTIVE):
        # Not this check's to judge: the next window is opened from the strip.
        print("The strip is not active after %s closed; it is activated for the next step" % name)
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Lumora$"],
                               capture_output=True, text=True, check=False).stdout.split()
        for window_id in found:
            subprocess.run(["xdotool", "windowactivate", window_id], capture_output=True,
                           check=False)
        settle(speech, quiet=1.0)


def window_from_menu(app, speech, item, title):
    """Chooses `item` of the Lumora menu in the strip's context menu; the mark from the choice
    on and the window titled `title` that opened, or None."""
    press_keys("shift+F10")
    settle(speech)
    for _ in range(12):
        start = speech.mark()
        press_keys("Down")
        settle(speech, quiet=0.4)
        if "Lumora." in texts(speech.said(start)):
            break
    else:
        press_keys("Escape")
        fail("the context menu has no Lumora menu")
        return None
    keys = "Right"
    for _ in range(12):
        start = speech.mark()
        press_keys(keys)
        settle(speech, quiet=0.4)
        if any(text.startswith(item) for text in texts(speech.said(start))):
            break
        keys = "Down"
    else:
        press_keys("Escape", "Escape")
        fail("the Lumora menu has no %s" % item)
        return None
    start = speech.mark()
    press_keys("Return")
    window = reader.wait_for(lambda: next((window for window in reader.shown_windows(app)
                                           if window.name == title), None), 10)
    settle(speech, quiet=1.5)
    if window is None:
        fail("%s opens no window titled %s" % (item, title))
        return None
    return start, window


def subprocess_type(text):
    import subprocess
    subprocess.run(["xdotool", "type", "--delay", "80", text], check=True)


PARTS = {
    "walk": lambda app, speech, log: check_tab_walk(app, speech),
    "iso": lambda app, speech, log: check_iso_picker(app, speech),
    "lock": check_lock,
    "notes": lambda app, speech, log: check_notes(app, speech),
    "camera": lambda app, speech, log: check_camera_popover(app, speech),
    "menu": lambda app, speech, log: check_context_menu(app, speech),
    "dock": lambda app, speech, log: check_docking(app, speech),
    "returns": lambda app, speech, log: check_picker_returns(app, speech),
    "regions": lambda app, speech, log: check_regions(app, speech),
    "fields": lambda app, speech, log: check_line_fields(app, speech),
    "lighttable": lambda app, speech, log: check_light_table(app, speech),
    "references": lambda app, speech, log: check_references(app, speech),
    "windows": lambda app, speech, log: check_windows(app, speech),
}


def main():
    speech = OrcaSpeech()
    app = application()
    strip = strip_window(app)
    if strip is None:
        print("FAILED: the strip window is not shown")
        sys.exit(1)
    log = os.path.join(os.environ.get("LUMORA_WORK", "."), "lumora.log")
    # Live values first: the pickers read them.
    reader.wait_for(lambda: any(node.name == "ISO" and reader.text_of(node) == "100"
                                for node in reader.walk(strip)), 30)
    settle(speech, quiet=1.0, longest=10)
    parts = sys.argv[1:] or [part for part in PARTS if part != "windows"]
    for part in parts:
        print("== " + part)
        PARTS[part](app, speech, log)
    if failures:
        print("%d checks failed" % len(failures))
        sys.exit(1)


if __name__ == "__main__":
    main()
