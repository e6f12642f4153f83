#!/usr/bin/python3
"""Answers every alert chain the strip's menus raise with the keys alone, each button in turn,
while an AT-SPI client listens for focus events as a screen reader does: the quit question
with its preset-name box cancelled (the question comes back and is cancelled), Save Current
Preset... with a new name and with an existing one (Overwrite, Cancel, Escape), and Load
Preset... (Load, Cancel). After each chain the keyboard is back in the strip: a control has the
focus, and Tab moves a drawn mark on. Prints "<n> of <m> chains" at the end. With no tray
running, System Tray leaves the keyboard on a marked control, told focused, and says why on the
status line, and Ctrl+H leaves the strip on the screen; and a call sheet is added from the Call
Sheet popover's "Add..." with the keys alone.

Usage: alert_chains_walk.py (in the work folder of screen-reader-reads-the-strip)
"""

import os
import sys
import time

import pyatspi

import keyboard_focus_walk as marks
import screen_reader_walk as reader
from screen_reader_walk import (DOWN, ESCAPE, F10, RETURN, RIGHT, SPACE, TAB, fail, focused_among,
                                key, label, same_node, shift_key, tab_stops, walk, wait_for)

QUESTION = "Quit Without Saving"
NAME_BOX = "Preset name"
OVERWRITE = "Overwrite"
LOAD = "Load"

# Each chain: its name, the context-menu path that asks its first alert, and the answers in
# order: (a control that tells the alert, the button to press or a key).
CHAINS = [
    ("quit, Save & Quit, name box Escape, question Escape", ["Quit Lumora"],
     [(QUESTION, "Save & Quit"), (NAME_BOX, ESCAPE), (QUESTION, ESCAPE)]),
    ("quit, Save & Quit, name box Cancel, question Cancel", ["Quit Lumora"],
     [(QUESTION, "Save & Quit"), (NAME_BOX, "Cancel"), (QUESTION, "Cancel")]),
    ("save a new preset, Save", ["Lumora", "Save Current Preset..."],
     [(NAME_BOX, "Save")]),
    ("save over it, Overwrite", ["Lumora", "Save Current Preset..."],
     [(NAME_BOX, RETURN), (OVERWRITE, "Overwrite")]),
    ("save over it, Cancel", ["Lumora", "Save Current Preset..."],
     [(NAME_BOX, RETURN), (OVERWRITE, "Cancel")]),
    ("save over it, Escape", ["Lumora", "Save Current Preset..."],
     [(NAME_BOX, RETURN), (OVERWRITE, ESCAPE)]),
    ("load a preset, Cancel", ["Lumora", "Load Preset..."], [(LOAD, "Cancel")]),
    ("load a preset, Load", ["Lumora", "Load Preset..."], [(LOAD, "Load")]),
]


FOCUS_EVENTS = []


def on_focus(event):
    """A reader's focus listener: it keeps the names of the controls told focused."""
    try:
        if event.type.startswith("focus") or event.detail1 == 1:
            FOCUS_EVENTS.append(event.source.name)
    except Exception:  # a control gone while it was told
        pass


def menu_items(app):
    return [node for node in walk(app) if node.getRole() in (
        pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_MENU)]


def focused_item(app, parent):
    """The focused menu item; in a submenu, the one that is not the item that opened it, which
    keeps its focus."""
    for node in menu_items(app):
        try:
            if node.name != parent and reader.has_state(node, pyatspi.STATE_FOCUSED):
                return node
        except Exception:  # a menu closed while it was read
            continue
    return None


def choose_from_context_menu(app, strip, path):
    """Shift+F10, then Down to each title of `path` (Right into a submenu, Return on the last)."""
    shift_key(F10)
    if reader.popover_window(app, strip) is None:
        fail("Shift+F10 opens no context menu")
        return False
    parent = None
    for depth, title in enumerate(path):
        # In a submenu, once its first item has the focus rather than the item that opened it.
        item = wait_for(lambda: focused_item(app, parent), 5)
        for _ in range(40):
            if item is not None and item.name == title:
                break
            key(DOWN)
            previous = item
            item = wait_for(lambda: (lambda now: now if not same_node(now, previous) else None)(
                focused_item(app, parent)), 5)
        if item is None or item.name != title:
            fail("Down never reaches \"%s\" in the context menu (on %s)" % (title, label(item)))
            for _ in range(depth + 1):
                key(ESCAPE)
            return False
        parent = title
        key(RIGHT if depth + 1 < len(path) else RETURN)
    return True


def alert_showing(app, telling):
    return wait_for(lambda: next((window for window in reader.shown_windows(app)
                                  if any(node.name == telling for node in walk(window))), None),
                    10)


def answer(app, telling, how):
    alert = alert_showing(app, telling)
    if alert is None:
        fail("no alert with \"%s\" shows" % telling)
        return False
    time.sleep(0.3)
    print("  the alert with \"%s\": %s" % (telling, how if isinstance(how, str) else {
        ESCAPE: "Escape", RETURN: "Return"}[how]))
    if isinstance(how, int):
        key(how)
        return True
    buttons = [node for node in walk(alert) if node.getRole() == pyatspi.ROLE_PUSH_BUTTON]
    current = wait_for(lambda: focused_among(buttons), 2)
    for _ in range(len(buttons) + 2):
        if current is not None and current.name == how:
            key(RETURN)
            return True
        key(TAB)
        before = current
        current = wait_for(lambda: (lambda now: now if not same_node(now, before) else None)(
            focused_among(buttons)), 3) or focused_among(buttons)
    fail("Tab never reaches \"%s\" in the alert with \"%s\" (on %s)" % (how, telling,
                                                                       label(current)))
    key(ESCAPE)
    return False


def no_alert_left(app, strip):
    return wait_for(lambda: all(window.name == strip.name or not any(
        node.getRole() == pyatspi.ROLE_PUSH_BUTTON for node in walk(window))
        for window in reader.shown_windows(app)), 10)


def keyboard_back_in_strip(strip, name):
    """A control of the strip has the focus, and Tab moves a drawn mark on from it."""
    before = wait_for(lambda: focused_among(tab_stops(strip)), 5)
    if before is None:
        fail("%s: afterwards nothing in the strip has the focus" % name)
        return False
    after = reader.press_and_wait_for_focus(TAB, tab_stops(strip), before)
    if after is None or same_node(after, before):
        fail("%s: Tab does not move on from %s" % (name, label(before)))
        return False
    box = reader.extents(after)
    marked = marks.crop(marks.settled_picture(), box)
    moved = reader.press_and_wait_for_focus(TAB, tab_stops(strip), after)
    plain = marks.crop(marks.settled_picture(), box)
    changed = marks.differing_pixels(marked, plain)
    print("%s: back on %s, Tab moves to %s, its mark %d px (then on to %s)" % (
        name, label(before), label(after), changed, label(moved)))
    if changed == 0:
        fail("%s: %s shows no focus mark" % (name, label(after)))
        return False
    return True


def check_no_tray_commands(app, strip):
    """With no tray: System Tray leaves the keyboard on a marked control and says why; Ctrl+H
    leaves the strip on the screen."""
    reader.focus_on(strip, "Notes")
    del FOCUS_EVENTS[:]
    if not choose_from_context_menu(app, strip, ["System Tray"]):
        return
    focused = wait_for(lambda: focused_among(tab_stops(strip)), 5)
    told = wait_for(lambda: focused is not None and focused.name in FOCUS_EVENTS, 5)
    line = reader.the_status_line(strip)
    # The status line says its message as its name.
    said = wait_for(lambda: line is not None and "System Tray not applied" in (line.name or ""), 5)
    print("System Tray with no tray: the focus on %s (focus event: %s), the status line: %s" % (
        label(focused), "yes" if told else "no", line.name if line else "none"))
    if focused is None or not told:
        fail("System Tray with no tray: no control of the strip is told focused")
    if not said:
        fail("System Tray with no tray: the status line does not say why it did not apply")
    if focused is not None:
        box = reader.extents(focused)
        marked = marks.crop(marks.settled_picture(), box)
        reader.press_and_wait_for_focus(TAB, tab_stops(strip), focused)
        plain = marks.crop(marks.settled_picture(), box)
        changed = marks.differing_pixels(marked, plain)
        print("  its mark %d px" % changed)
        if changed == 0:
            fail("System Tray with no tray: %s shows no focus mark" % label(focused))

    reader.focus_on(strip, "Notes")
    pyatspi.Registry.generateKeyboardEvent(marks.CONTROL_KEYCODE, None, pyatspi.KEY_PRESS)
    key(ord("h"))
    pyatspi.Registry.generateKeyboardEvent(marks.CONTROL_KEYCODE, None, pyatspi.KEY_RELEASE)
    time.sleep(1.5)
    shown = reader.showing(strip)
    print("Ctrl+H with no tray: the strip %s" % ("stays on the screen" if shown else "is gone"))
    if not shown:
        fail("Ctrl+H with no tray hides the strip with nothing to show it again")


def check_call_sheet_by_keys(app, strip):
    """The Call Sheet popover's "Add..." adds a call sheet chosen with the keys alone."""
    sheet = os.path.join(os.getcwd(), "crew-call-sheet.pdf")
    with open(sheet, "wb") as out:
        out.write(b"%PDF-1.4 stand-in")
    if marks.focus_on_titled(strip, "REFERENCES") is None:
        fail("Tab never reaches the REFERENCES tab")
        return
    key(SPACE)
    tile = None
    for _ in range(2 * len(tab_stops(strip)) + 2):
        stops = tab_stops(strip)
        current = focused_among(stops)
        if current is not None and current.name.startswith("Call Sheet"):
            tile = current
            break
        reader.press_and_wait_for_focus(TAB, stops, current)
    if tile is None:
        fail("Tab never reaches the Call Sheet tile")
        return
    key(SPACE)
    popover = reader.popover_window(app, strip)
    if popover is None:
        fail("Space on the Call Sheet tile opens no popover")
        return
    if reader.focus_on(popover, "Add Call Sheet") is None:
        fail("Tab never reaches \"Add Call Sheet\" in the Call Sheet popover")
        key(ESCAPE)
        return
    key(SPACE)
    dialog = wait_for(lambda: next((window for window in reader.shown_windows(app)
                                    if window.name == "Add Call Sheet"), None), 10)
    if dialog is None:
        fail("\"Add Call Sheet\" opens no file dialog")
        key(ESCAPE)
        return
    time.sleep(0.5)
    marks.type_text(sheet)
    key(RETURN)
    library = os.path.join("data", "Lumora", "callSheetLibrary.json")
    added = wait_for(lambda: os.path.exists(library) and
                     "crew-call-sheet" in open(library, encoding="utf-8").read(), 10)
    print("A call sheet added with the keys alone: %s" % ("yes" if added else "no"))
    if not added:
        fail("the call sheet chosen with \"Add Call Sheet\" is not in the library")
    key(ESCAPE)


def main():
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused", "focus:")
    app, strip = reader.lumora_and_strip()
    if strip is None:
        return 1
    wait_for(lambda: reader.text_of(reader.named(list(walk(strip)), "ISO")[0])
             not in (None, "", "-"), 20)
    held = 0
    for name, path, answers in CHAINS:
        # Each chain starts from a control of the strip that has the keyboard.
        reader.focus_on(strip, "Notes")
        if not choose_from_context_menu(app, strip, path):
            continue
        answered = all(answer(app, telling, how) for telling, how in answers)
        if not answered or not no_alert_left(app, strip):
            fail("%s: an alert stays open" % name)
            for _ in range(3):
                key(ESCAPE)
            continue
        if wait_for(reader.find_application, 5) is None:
            fail("%s: Lumora quit" % name)
            return 1
        held += keyboard_back_in_strip(strip, name)
    print("The keyboard is back in the strip after %d of %d chains" % (held, len(CHAINS)))
    check_no_tray_commands(app, strip)
    check_call_sheet_by_keys(app, strip)
    return 1 if reader.failures else 0


if __name__ == "__main__":
    sys.exit(main())
