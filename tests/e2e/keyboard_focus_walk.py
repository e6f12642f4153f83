#!/usr/bin/python3
"""Walks the running strip with the keyboard alone, as a sighted keyboard user does, and checks
that the focus shows and is never lost: at each stop of the strip's Tab cycle and of the Focus
Bracket popover's, the control's picture with the focus differs from its picture once Tab moved
on (the focus mark), and a click takes the mark away; Escape on the preferences window and a
folder chosen in the Compare tab's folder dialog leave the keyboard in the strip, where Tab
reaches its next stop; REFRESH keeps the focus while its folder scan runs. Only the check for
the click uses the pointer.

Usage: keyboard_focus_walk.py (docked to the top, or to the side: the same walk holds in the
sidebar)
"""

import os
import subprocess
import sys
import time

import pyatspi

import screen_reader_walk as reader
from screen_reader_walk import (BACKTAB, ESCAPE, RETURN, SPACE, TAB, fail, focused_among, key,
                                label, named, same_node, tab_stops, wait_for, walk)

SCREEN = tuple(int(side) for side in os.environ.get("LUMORA_E2E_SCREEN", "1920x1080").split("x"))
COMMA = 0x2c
CONTROL_KEYCODE = 37  # Control_L in the virtual display's keymap


def screen_picture():
    """The whole screen as rows of RGB bytes."""
    raw = subprocess.run(["import", "-silent", "-window", "root", "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    return raw


# A reader is told the controls' places in points; the picture is in pixels.
SCALE = float(os.environ.get("QT_SCALE_FACTOR", "1"))


def crop(picture, box):
    x, y, width, height = (int(round(side * SCALE)) for side in box)
    rows = []
    for row in range(max(0, y), min(SCREEN[1], y + height)):
        start = (row * SCREEN[0] + max(0, x)) * 3
        end = (row * SCREEN[0] + min(SCREEN[0], x + width)) * 3
        rows.append(picture[start:end])
    return b"".join(rows)


def differing_pixels(first, second):
    return sum(1 for index in range(0, min(len(first), len(second)), 3)
               if first[index:index + 3] != second[index:index + 3])


def settled_picture():
    """A picture of the screen once the last key's repaint has landed."""
    time.sleep(0.25)
    return screen_picture()


def focus_stops(window):
    """The stops of the Tab cycle: the controls and the text fields."""
    return tab_stops(window) + [
        node for node in walk(window) if node.getRole() == pyatspi.ROLE_TEXT and
        reader.has_state(node, pyatspi.STATE_FOCUSABLE) and
        reader.has_state(node, pyatspi.STATE_SENSITIVE)]


def walk_marks(window, where, least):
    """Tabs round the cycle of `window` from its focused control; at each stop compares the
    control's picture with the focus and one Tab later. Gives the stops walked."""
    stops = focus_stops(window)
    # A Tab first: the focus a window gives as it opens shows no mark until the keyboard moves.
    current = reader.press_and_wait_for_focus(TAB, stops, focused_among(stops))
    if current is None:
        fail("%s: Tab puts the focus on none of its %d controls" % (where, len(stops)))
        return []
    walked = []
    focused_picture = settled_picture()
    for _ in range(len(stops) + 2):
        box = reader.extents(current)
        following = reader.press_and_wait_for_focus(TAB, stops, current)
        unfocused_picture = settled_picture()
        changed = differing_pixels(crop(focused_picture, box), crop(unfocused_picture, box))
        walked.append((current, box, changed))
        if changed == 0:
            fail("%s: %s looks the same with the focus and without it" % (where, label(current)))
        if following is None or same_node(following, walked[0][0]):
            break
        current = following
        focused_picture = unfocused_picture
    print("%s: %d stops, each with its mark: %s" % (
        where, len(walked), ", ".join("%s (%d px)" % (node.name, changed)
                                      for node, _, changed in walked)))
    if len(walked) < least:
        fail("%s: the Tab cycle has %d stops, fewer than %d" % (where, len(walked), least))
    return walked


def check_no_mark_after_click(strip, walked):
    """Tab to the first stop, then click the strip's empty top-left corner: the control keeps
    the focus, without the mark."""
    control, box, _ = walked[1]
    reader.focus_on(strip, control.name)
    marked = crop(settled_picture(), box)
    corner = reader.extents(strip)
    pyatspi.Registry.generateMouseEvent(corner[0] + 2, corner[1] + 2, "b1c")
    plain = crop(settled_picture(), box)
    if differing_pixels(marked, plain) == 0:
        fail("a click leaves the focus mark on %s" % label(control))
    # The control's picture without the focus, from the walk: the next stop's.
    reader.press_and_wait_for_focus(TAB, tab_stops(strip), control)
    unfocused = crop(settled_picture(), box)
    if differing_pixels(plain, unfocused) != 0:
        fail("after a click %s still shows a mark" % label(control))


def focus_on_titled(strip, title):
    """Tabs to the control titled `title`, in the strip's capitals or the sidebar's words."""
    names = {title, title.capitalize()}
    # A control disabled for a moment is no Tab stop (REFRESH while a folder scan runs, which
    # on a loaded machine takes seconds): the walk waits for it, and reads the stops afresh at
    # every Tab, as one taken round the cycle before it came back is not missed.
    if wait_for(lambda: any(node.name in names for node in tab_stops(strip)), 60) is None:
        return None
    rounds = 2 * len(tab_stops(strip)) + 2
    for _ in range(rounds):
        stops = tab_stops(strip)
        current = focused_among(stops)
        if current is not None and current.name in names:
            return current
        reader.press_and_wait_for_focus(TAB, stops, current)
    return None


def strip_has_focus(strip):
    return focused_among(tab_stops(strip))


def check_tab_reaches_strip(strip, closed):
    """After `closed` went, the keyboard is in the strip: Tab moves to a stop of it."""
    before = wait_for(lambda: strip_has_focus(strip), 5)
    if before is None:
        fail("after %s closed, nothing in the strip has the focus" % closed)
        return
    after = reader.press_and_wait_for_focus(TAB, tab_stops(strip), before)
    if after is None or same_node(after, before):
        fail("after %s closed, Tab does not move on from %s" % (closed, label(before)))
    else:
        print("After %s closed, Tab moves from %s to %s" % (closed, label(before), label(after)))


def check_preferences(app, strip):
    reader.focus_on(strip, "Notes")
    pyatspi.Registry.generateKeyboardEvent(CONTROL_KEYCODE, None, pyatspi.KEY_PRESS)
    key(COMMA)
    pyatspi.Registry.generateKeyboardEvent(CONTROL_KEYCODE, None, pyatspi.KEY_RELEASE)
    preferences = wait_for(lambda: next((window for window in reader.shown_windows(app)
                                         if window.name == "Lumora Preferences"), None), 10)
    if preferences is None:
        fail("Ctrl+, opens no preferences window")
        return
    walk_marks(preferences, "the preferences window", 2)
    key(ESCAPE)
    if not wait_for(lambda: not any(window.name == "Lumora Preferences"
                                    for window in reader.shown_windows(app)), 10):
        fail("Escape does not close the preferences window")
        return
    check_tab_reaches_strip(strip, "the preferences window")


def type_text(text):
    for character in text:
        key(ord(character))


def check_compare_folder(app, strip):
    compare = focus_on_titled(strip, "COMPARE")
    if compare is None:
        fail("Tab never reaches the COMPARE tab")
        return
    key(SPACE)
    target = wait_for(lambda: reader.focus_on(strip, "Folder 1"), 10)
    if target is None:
        fail("Tab never reaches \"Folder 1\" of the Compare tab")
        return
    key(SPACE)
    dialog = reader.popover_window(app, strip)
    if dialog is None:
        fail("Space on \"Folder 1\" opens no folder dialog")
        return
    time.sleep(0.5)
    type_text(os.path.join(os.getcwd(), "Shoot/Capture"))
    key(RETURN)
    if not wait_for(lambda: not any(dialog.name == shown.name
                                    for shown in reader.shown_windows(app)), 10):
        fail("the folder dialog does not close on Return")
        key(ESCAPE)
        return
    check_tab_reaches_strip(strip, "the Compare tab's folder dialog")


def check_refresh_keeps_focus(strip):
    refresh = focus_on_titled(strip, "REFRESH")
    if refresh is None:
        fail("Tab never reaches REFRESH")
        return
    key(SPACE)
    deadline = time.monotonic() + 5
    lost = []
    while time.monotonic() < deadline:
        now = focused_among(tab_stops(strip) + [refresh])
        if now is not None and not same_node(now, refresh):
            lost.append(label(now))
        time.sleep(0.02)
    if lost:
        fail("Refresh loses the focus while its scan runs, to %s" % sorted(set(lost)))
    else:
        print("%s keeps the focus while its scan runs" % refresh.name)


def main():
    app, strip = reader.lumora_and_strip()
    if strip is None:
        return 1
    wait_for(lambda: reader.text_of(named(list(walk(strip)), "ISO")[0]) not in (None, "", "-"),
             20)
    walked = walk_marks(strip, "the strip", 24)
    if len(walked) > 1:
        check_no_mark_after_click(strip, walked)
    opener = reader.focus_on(strip, "Focus Bracket")
    if opener is None:
        fail("Tab never reaches \"Focus Bracket\"")
    else:
        key(SPACE)
        popover = reader.popover_window(app, strip)
        if popover is None:
            fail("Space on \"Focus Bracket\" opens no popover")
        else:
            walk_marks(popover, "the Focus Bracket popover", 8)
            key(ESCAPE)
            check_tab_reaches_strip(strip, "the Focus Bracket popover")
    check_refresh_keeps_focus(strip)
    check_preferences(app, strip)
    check_compare_folder(app, strip)
    return 1 if reader.failures else 0


if __name__ == "__main__":
    sys.exit(main())
