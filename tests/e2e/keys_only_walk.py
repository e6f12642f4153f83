#!/usr/bin/python3
"""Drives the running strip with the keys alone while an AT-SPI client listens for focus
events, as a screen reader does: the camera popover starts on a control that changes nothing
at its first opening and again after a Tab and Escape; the Compare tab's folder dialog, chosen
with Return, a typed path and Return, gives the keyboard back to the strip, where Tab moves a
drawn mark on; and Shift+F10 > "Quit Lumora", "Quit Without Saving" and Return quits
within 5 s, with no preset-name box and the Set's saved settings unchanged.

Usage: keys_only_walk.py (in the work folder of screen-reader-reads-the-strip)
"""

import os
import sys
import time

import pyatspi

import keyboard_focus_walk as marks
import screen_reader_walk as reader
from screen_reader_walk import (BACKTAB, DOWN, ESCAPE, F10, RETURN, SPACE, TAB, fail,
                                focused_among, focus_on, key, label, same_node, shift_key,
                                tab_stops, walk, wait_for)

CAMERA_OPENER = reader.CAMERA_PICKER
DESTRUCTIVE = "Clear assigned camera"
SAVED_SETTINGS = os.path.join("data", "Lumora", "presets", "sessionPresetSlotsByCamera.json")


def on_focus(_event):
    """A reader's focus listener; its registration is what the application sees."""


def closed(app, window):
    return wait_for(lambda: not any(window.name == shown.name and reader.showing(shown)
                                    for shown in reader.shown_windows(app)), 10)


def check_camera_popover(app, strip):
    opener = focus_on(strip, CAMERA_OPENER)
    if opener is None:
        fail("Tab never reaches \"%s\"" % CAMERA_OPENER)
        return
    for opening in ("first", "second"):
        key(SPACE)
        popover = reader.popover_window(app, strip)
        if popover is None:
            fail("Space on \"%s\" opens no popover (%s opening)" % (CAMERA_OPENER, opening))
            return
        focused = reader.focused_in(popover)
        print("The camera popover's %s opening starts on %s" % (opening, label(focused)))
        if focused is None:
            fail("the camera popover's %s opening focuses nothing" % opening)
        elif focused.name == DESTRUCTIVE:
            fail("the camera popover's %s opening starts on \"%s\"" % (opening, DESTRUCTIVE))
        if opening == "first":
            # On to the next control (Clear, where there is one), then closed.
            stops = [node for node in walk(popover) if node.getRole() in reader.CONTROL_ROLES]
            moved = reader.press_and_wait_for_focus(TAB, stops, focused)
            print("  Tab moves to %s" % label(moved))
        key(ESCAPE)
        if not closed(app, popover):
            fail("Escape does not close the camera popover")
            return
        back = wait_for(lambda: focused_among(tab_stops(strip)), 5)
        if back is None or back.name != CAMERA_OPENER:
            fail("after Escape the focus is on %s, not \"%s\"" % (label(back), CAMERA_OPENER))
            return


def check_compare_chooser(app, strip):
    compare = marks.focus_on_titled(strip, "COMPARE")
    if compare is None:
        fail("Tab never reaches the COMPARE tab")
        return
    key(SPACE)
    opener = wait_for(lambda: focus_on(strip, "Folder 1"), 10)
    if opener is None:
        fail("Tab never reaches \"Folder 1\" of the Compare tab")
        return
    key(RETURN)
    dialog = reader.popover_window(app, strip)
    if dialog is None:
        fail("Return on \"Folder 1\" opens no folder dialog")
        return
    time.sleep(0.5)
    marks.type_text(os.path.join(os.getcwd(), "Shoot/Capture"))
    key(RETURN)
    if not closed(app, dialog):
        fail("the folder dialog does not close on Return")
        key(ESCAPE)
        return
    before = wait_for(lambda: focused_among(tab_stops(strip)), 5)
    print("After the folder dialog closed the focus is on %s" % label(before))
    if before is None:
        fail("after the folder dialog closed, nothing in the strip has the focus")
        return
    if before.name != opener.name:
        fail("after the folder dialog closed, the focus is on %s, not on \"%s\"" % (
            label(before), opener.name))
    after = reader.press_and_wait_for_focus(TAB, tab_stops(strip), before)
    if after is None or same_node(after, before):
        fail("after the folder dialog closed, Tab does not move on from %s" % label(before))
        return
    box = reader.extents(after)
    marked = marks.crop(marks.settled_picture(), box)
    reader.press_and_wait_for_focus(TAB, tab_stops(strip), after)
    plain = marks.crop(marks.settled_picture(), box)
    changed = marks.differing_pixels(marked, plain)
    print("Tab moves on to %s, its mark %d px" % (label(after), changed))
    if changed == 0:
        fail("after the folder dialog, %s shows no focus mark" % label(after))


def focused_menu_item(app):
    items = [node for node in walk(app) if node.getRole() in (
        pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_MENU)]
    return focused_among(items)


def check_quit_without_saving(app, strip):
    saved = open(SAVED_SETTINGS, "rb").read() if os.path.exists(SAVED_SETTINGS) else None
    reader.focus_on(strip, "Notes")
    shift_key(F10)
    if reader.popover_window(app, strip) is None:
        fail("Shift+F10 opens no context menu")
        return
    # The strip's own "Quit Lumora", which asks the quit question while no menu-bar helper
    # keeps Lumora running.
    item = wait_for(lambda: focused_menu_item(app), 5)
    for _ in range(30):
        if item is not None and item.name == "Quit Lumora":
            break
        key(DOWN)
        previous = item
        item = wait_for(lambda: (lambda now: now if not same_node(now, previous) else None)(
            focused_menu_item(app)), 5)
    if item is None or item.name != "Quit Lumora":
        fail("Down never reaches \"Quit Lumora\" in the context menu (on %s)" % label(item))
        key(ESCAPE)
        return
    key(RETURN)
    question = wait_for(lambda: next((window for window in reader.shown_windows(app)
                                      if any(node.name == "Quit Without Saving"
                                             for node in walk(window))), None), 10)
    if question is None:
        fail("\"%s\" shows no quit question" % item.name)
        return
    buttons = [node for node in walk(question) if node.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    current = wait_for(lambda: focused_among(buttons), 5)
    for _ in range(len(buttons) + 1):
        if current is not None and current.name == "Quit Without Saving":
            break
        current = reader.press_and_wait_for_focus(BACKTAB, buttons, current, shifted=True)
    if current is None or current.name != "Quit Without Saving":
        fail("Shift+Tab never reaches \"Quit Without Saving\" (on %s)" % label(current))
        return
    pressed_at = time.monotonic()
    key(RETURN)
    deadline = pressed_at + 5
    name_box = False
    gone = False
    while time.monotonic() < deadline:
        try:
            name_box = name_box or any(window.name == "Save Lumora Preset" or any(
                node.name == "Preset name" for node in walk(window))
                for window in reader.shown_windows(app))
        except Exception:  # the application is going
            pass
        if reader.find_application() is None:
            gone = True
            break
        time.sleep(0.1)
    if name_box:
        fail("Return on \"Quit Without Saving\" opens the preset-name box")
    if not gone:
        fail("Return on \"Quit Without Saving\": Lumora still runs 5 s later")
    else:
        print("Return on \"Quit Without Saving\": Lumora exits after %.1f s" % (
            time.monotonic() - pressed_at))
    after = open(SAVED_SETTINGS, "rb").read() if os.path.exists(SAVED_SETTINGS) else None
    if after != saved:
        fail("quitting without saving changed the Set's saved settings")


def main():
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused", "focus:")
    app, strip = reader.lumora_and_strip()
    if strip is None:
        return 1
    wait_for(lambda: reader.text_of(reader.named(list(walk(strip)), "ISO")[0])
             not in (None, "", "-"), 20)
    check_camera_popover(app, strip)
    check_compare_chooser(app, strip)
    check_quit_without_saving(app, strip)
    return 1 if reader.failures else 0


if __name__ == "__main__":
    sys.exit(main())
