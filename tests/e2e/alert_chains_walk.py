#!/usr/bin/python3
"""Answers every alert chain the keys can raise with the keys alone, each button in turn,
while an AT-SPI client listens for focus events as a screen reader does: the quit question with
its preset-name box, Save Current Preset... with a new name and over an existing one, Load
Preset..., Check for Updates..., Report a Bug..., Share and Add from C1 with nothing selected in
Capture One (the second asked from the References popover), a capture mode's preset name and
overwrite question (asked from its popover), the Scripter's preset sheet, a file that is no
script chosen for a slot (the file chooser, then the Scripter's error alert) and a Set's removal
(asked from the Set popover). After each chain the keyboard is back in the window that asked (a
popover asked from stays open): a control has the focus, and Tab moves a drawn mark on; a
popover closed afterwards leaves the keyboard in the strip. Prints "<n> of <m> chains" at the
end. With no tray running, System Tray leaves the keyboard on a marked control, told focused,
and says why on the status line, and Ctrl+H leaves the strip on the screen; and a call sheet is
added from the Call Sheet popover's "Add..." with the keys alone, the keyboard back in the
popover after the file chooser.

Usage: alert_chains_walk.py (in the work folder of screen-reader-reads-the-strip)
LUMORA_E2E_CHAINS=<pattern> walks only the chains whose names it finds, LUMORA_E2E_CHECKS=chains
only the chains; LUMORA_E2E_SHOTS=<folder> saves a picture of the screen after each chain and
check.
"""

import os
import re
import subprocess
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
UPDATES = "Updates come through your package manager"
REPORT_READY = "Diagnostic Report Ready"
NOT_SHARED = "Couldn\u2019t Prepare Images to Share"
NOT_ADDED = "Couldn\u2019t Add from Capture One"
DELETE_SET = "Delete SET 1?"
SCRIPTER_PRESET = "Save Scripter Preset"
CHOOSE_SCRIPT = "Choose Script for Slot 6"
UNSUPPORTED = "Unsupported Script"
# Typed into the file chooser: a file in the work folder that is no script.
NO_SCRIPT = "not-a-script.txt"


def from_menu(*path):
    """The chain starts from the strip's context menu."""
    return {"menu": list(path)}


def from_control(control, tab=None, popover=None, closes=False):
    """The chain starts from `control`, in the strip or in the popover its opener `popover`
    opens, after Space on the strip's title `tab`. A popover stays open across its alerts,
    unless `closes`: a menu's choice, which closes it as it is made, leaves the strip asking."""
    return {"tab": tab, "popover": popover, "control": control, "closes": closes}


# Each chain: its name, where its first alert is asked from, and the answers in order: a
# control that tells the alert, the button to press or a key, and what to type first. After it
# the keyboard is back in the window that asked: the strip, or the popover it was asked from.
CHAINS = [
    ("quit, Save & Quit, name box Escape, question Escape", from_menu("Quit Lumora"),
     [(QUESTION, "Save & Quit"), (NAME_BOX, ESCAPE), (QUESTION, ESCAPE)]),
    ("quit, Save & Quit, name box Cancel, question Cancel", from_menu("Quit Lumora"),
     [(QUESTION, "Save & Quit"), (NAME_BOX, "Cancel"), (QUESTION, "Cancel")]),
    ("quit, Save & Quit, name box Escape, question Cancel", from_menu("Quit Lumora"),
     [(QUESTION, "Save & Quit"), (NAME_BOX, ESCAPE), (QUESTION, "Cancel")]),
    ("save a new preset, Save", from_menu("Lumora", "Save Current Preset..."),
     [(NAME_BOX, "Save")]),
    ("save over it, Overwrite", from_menu("Lumora", "Save Current Preset..."),
     [(NAME_BOX, RETURN), (OVERWRITE, "Overwrite")]),
    ("save over it, Cancel", from_menu("Lumora", "Save Current Preset..."),
     [(NAME_BOX, RETURN), (OVERWRITE, "Cancel")]),
    ("save over it, Escape", from_menu("Lumora", "Save Current Preset..."),
     [(NAME_BOX, RETURN), (OVERWRITE, ESCAPE)]),
    ("load a preset, Cancel", from_menu("Lumora", "Load Preset..."), [(LOAD, "Cancel")]),
    ("load a preset, Escape", from_menu("Lumora", "Load Preset..."), [(LOAD, ESCAPE)]),
    ("load a preset, Load", from_menu("Lumora", "Load Preset..."), [(LOAD, "Load")]),
    ("check for updates, OK", from_menu("Lumora", "Check for Updates..."), [(UPDATES, "OK")]),
    ("check for updates, Escape", from_menu("Lumora", "Check for Updates..."),
     [(UPDATES, ESCAPE)]),
    ("report a bug, OK", from_menu("Support", "Report a Bug\u2026"), [(REPORT_READY, "OK")]),
    ("report a bug, Escape", from_menu("Support", "Report a Bug\u2026"),
     [(REPORT_READY, ESCAPE)]),
    ("share with nothing selected, OK", from_control("Share", tab="REFERENCES"),
     [(NOT_SHARED, "OK")]),
    ("share with nothing selected, Escape", from_control("Share", tab="REFERENCES"),
     [(NOT_SHARED, ESCAPE)]),
    ("add from Capture One with nothing selected, OK",
     from_control("Add from C1", tab="REFERENCES", popover="References"), [(NOT_ADDED, "OK")]),
    ("add from Capture One with nothing selected, Escape",
     from_control("Add from C1", tab="REFERENCES", popover="References"), [(NOT_ADDED, ESCAPE)]),
    ("focus bracket preset, name box Escape", from_control("Save", popover="Focus Bracket"),
     [(NAME_BOX, ESCAPE)]),
    ("focus bracket preset, name box Cancel", from_control("Save", popover="Focus Bracket"),
     [(NAME_BOX, "Cancel")]),
    ("focus bracket preset, a new name, Save", from_control("Save", popover="Focus Bracket"),
     [(NAME_BOX, "Save", "Keys")]),
    ("focus bracket preset, save over it, Overwrite",
     from_control("Save", popover="Focus Bracket"), [(NAME_BOX, RETURN), (OVERWRITE, "Overwrite")]),
    ("focus bracket preset, save over it, Cancel", from_control("Save", popover="Focus Bracket"),
     [(NAME_BOX, RETURN), (OVERWRITE, "Cancel")]),
    ("focus bracket preset, save over it, Escape", from_control("Save", popover="Focus Bracket"),
     [(NAME_BOX, RETURN), (OVERWRITE, ESCAPE)]),
    ("scripter preset, Escape", from_control("Save Current Preset...", tab="SCRIPTER",
                                             popover="Scripter presets", closes=True),
     [(SCRIPTER_PRESET, ESCAPE)]),
    ("scripter preset, Cancel", from_control("Save Current Preset...", tab="SCRIPTER",
                                             popover="Scripter presets", closes=True),
     [(SCRIPTER_PRESET, "Cancel")]),
    ("scripter preset, Save", from_control("Save Current Preset...", tab="SCRIPTER",
                                           popover="Scripter presets", closes=True),
     [(SCRIPTER_PRESET, "Save", "Keys")]),
    # A file that is no script, chosen for an empty slot: the Scripter's error alert follows
    # the file chooser.
    ("a file that is no script for a slot, OK", from_control("Empty script slot 6",
                                                             tab="SCRIPTER"),
     [(CHOOSE_SCRIPT, RETURN, NO_SCRIPT), (UNSUPPORTED, "OK")]),
    ("a file that is no script for a slot, Escape", from_control("Empty script slot 6",
                                                                 tab="SCRIPTER"),
     [(CHOOSE_SCRIPT, RETURN, NO_SCRIPT), (UNSUPPORTED, ESCAPE)]),
    # The Set holds the camera settings saved from the strip, so its removal asks first.
    ("delete a set, Cancel", from_control("Remove this set", popover="Shoot"),
     [(DELETE_SET, "Cancel")]),
    ("delete a set, Escape", from_control("Remove this set", popover="Shoot"),
     [(DELETE_SET, ESCAPE)]),
    ("delete a set, Delete", from_control("Remove this set", popover="Shoot"),
     [(DELETE_SET, "Delete")]),
]


FOCUS_EVENTS = []


def shot(name):
    """With LUMORA_E2E_SHOTS=<folder>, a picture of the screen as <folder>/<name>.png."""
    folder = os.environ.get("LUMORA_E2E_SHOTS")
    if folder:
        os.makedirs(folder, exist_ok=True)
        subprocess.run(["import", "-silent", "-window", "root",
                        os.path.join(folder, name + ".png")], check=False)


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
    """The shown window titled `telling` or holding a control named so."""
    return wait_for(lambda: next((window for window in reader.shown_windows(app)
                                  if window.name == telling or
                                  any(node.name == telling for node in walk(window))), None),
                    10)


def answer(app, telling, how, typed=None):
    alert = alert_showing(app, telling)
    if alert is None:
        fail("no alert with \"%s\" shows" % telling)
        return False
    time.sleep(0.3)
    if typed is not None:
        # Into the alert's name field (a file chooser's file name), which has the keyboard as
        # the alert opens.
        marks.type_text(os.path.join(os.getcwd(), typed) if typed == NO_SCRIPT else typed)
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


def no_alert_left(app, tellings):
    """No shown window holds what told the chain's alerts any more."""
    return wait_for(lambda: not any(window.name in tellings or
                                    any(node.name in tellings for node in walk(window))
                                    for window in reader.shown_windows(app)), 10)


def raise_chain(app, strip, start):
    """Asks the chain's first alert as a user of the keys alone would; gives the window that
    asked it (the strip or a popover), or none when it could not be reached."""
    # From the control the last chain left the keyboard on, as a user goes on.
    if focused_among(tab_stops(strip)) is None:
        reader.focus_on(strip, "Notes")
    if "menu" in start:
        return strip if choose_from_context_menu(app, strip, start["menu"]) else None
    if start["tab"] is not None:
        if marks.focus_on_titled(strip, start["tab"]) is None:
            fail("Tab never reaches the %s title" % start["tab"])
            return None
        key(SPACE)
    window = strip
    if start["popover"] is not None:
        if marks.focus_on_titled(strip, start["popover"]) is None:
            fail("Tab never reaches \"%s\" in the strip" % start["popover"])
            return None
        key(SPACE)
        window = reader.popover_window(app, strip)
        if window is None:
            fail("Space on \"%s\" opens no popover" % start["popover"])
            return None
    if wait_for(lambda: reader.focus_on(window, start["control"]), 10) is None:
        fail("Tab never reaches \"%s\" in %s" % (start["control"], window.name))
        return None
    key(SPACE)
    return strip if start.get("closes") else window


def keyboard_back_in(window, name):
    """A control of the window that asked has the focus, and Tab moves a drawn mark on from
    it (to a control, or into a list, whose rows its arrow keys walk)."""

    def stops():
        return [node for node in walk(window) if reader.has_state(node, pyatspi.STATE_FOCUSABLE)]

    before = wait_for(lambda: focused_among(stops()), 5)
    if before is None:
        fail("%s: afterwards nothing in %s has the focus" % (name, window.name))
        return False
    after = reader.press_and_wait_for_focus(TAB, stops(), before)
    if len(stops()) == 1 and same_node(after, before):
        # Its only control (the References popover with no references yet): Tab keeps it there.
        print("%s: back in %s on %s, its only control, which Tab keeps" % (
            name, window.name, label(before)))
        return True
    if after is None or same_node(after, before):
        fail("%s: Tab does not move on from %s" % (name, label(before)))
        return False
    box = reader.extents(after)
    marked = marks.crop(marks.settled_picture(), box)
    moved = reader.press_and_wait_for_focus(TAB, stops(), after)
    plain = marks.crop(marks.settled_picture(), box)
    changed = marks.differing_pixels(marked, plain)
    print("%s: back in %s on %s, Tab moves to %s, its mark %d px (then on to %s)" % (
        name, window.name, label(before), label(after), changed, label(moved)))
    shot(re.sub(r"[^a-z0-9]+", "-", name.lower()).strip("-"))
    if changed == 0:
        fail("%s: %s shows no focus mark" % (name, label(after)))
        return False
    return True


def prepare_sets(app, strip):
    """SET 1 gets the camera's settings saved, and a second Set is added, so that SET 1 can be
    removed and its removal asks first."""
    if marks.focus_on_titled(strip, "Save") is None:
        fail("Tab never reaches the camera settings' Save")
        return
    key(SPACE)
    if marks.focus_on_titled(strip, "Shoot") is None:
        fail("Tab never reaches the Set button")
        return
    key(SPACE)
    popover = reader.popover_window(app, strip)
    if popover is None or reader.focus_on(popover, "Add one set") is None:
        fail("the Set popover has no \"Add one set\" the keys reach")
        key(ESCAPE)
        return
    # The Set's removal below asks only with the second Set there.
    key(SPACE)
    time.sleep(1)
    key(ESCAPE)
    wait_for(lambda: not reader.showing(popover), 5)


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
    shot("system-tray-with-no-tray")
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
    shot("ctrl-h-with-no-tray")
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
    shot("call-sheet-added-by-keys")
    if not added:
        fail("the call sheet chosen with \"Add Call Sheet\" is not in the library")
    # The file chooser was asked from the popover, which has the keyboard again.
    if wait_for(lambda: reader.showing(popover), 5) is None:
        fail("the Call Sheet popover is gone after its file chooser")
        return
    keyboard_back_in(popover, "the call sheet's file chooser")
    key(ESCAPE)


def main():
    pyatspi.Registry.registerEventListener(on_focus, "object:state-changed:focused", "focus:")
    with open(NO_SCRIPT, "w", encoding="utf-8") as out:
        out.write("notes, not a script\n")
    app, strip = reader.lumora_and_strip()
    if strip is None:
        return 1
    wait_for(lambda: reader.text_of(reader.named(list(walk(strip)), "ISO")[0])
             not in (None, "", "-"), 20)
    held = 0
    sets_prepared = False
    # LUMORA_E2E_CHAINS=<pattern> walks only the chains whose names it finds.
    only = re.compile(os.environ.get("LUMORA_E2E_CHAINS", ""))
    chains = [chain for chain in CHAINS if only.search(chain[0])]
    for name, start, answers in chains:
        if "popover" in start and start["popover"] == "Shoot" and not sets_prepared:
            prepare_sets(app, strip)
            sets_prepared = True
        asker = raise_chain(app, strip, start)
        if asker is None:
            for _ in range(2):
                key(ESCAPE)
            continue
        answered = all(answer(app, *step) for step in answers)
        tellings = {step[0] for step in answers}
        if not answered or not no_alert_left(app, tellings):
            fail("%s: an alert stays open" % name)
            for _ in range(3):
                key(ESCAPE)
            continue
        if wait_for(reader.find_application, 5) is None:
            fail("%s: Lumora quit" % name)
            return 1
        # A popover shows again once its window has the keyboard back.
        if asker is not strip and wait_for(lambda: reader.showing(asker), 5) is None:
            fail("%s: the popover it was asked from is gone" % name)
            key(ESCAPE)
            continue
        held += keyboard_back_in(asker, name)
        if asker is not strip:
            key(ESCAPE)
            if wait_for(lambda: not reader.showing(asker), 5) is None:
                fail("%s: Escape does not close %s" % (name, asker.name))
                continue
            # The popover shown again after its alerts gives the keyboard back as it closes.
            before = wait_for(lambda: focused_among(tab_stops(strip)), 5)
            after = reader.press_and_wait_for_focus(TAB, tab_stops(strip), before)
            if before is None or after is None or same_node(before, after):
                fail("%s: once %s closed, Tab moves nothing in the strip (on %s)" % (
                    name, asker.name, label(before)))
    print("The keyboard is back in the window that asked after %d of %d chains" % (
        held, len(chains)))
    # LUMORA_E2E_CHECKS=chains leaves out the checks after the chains.
    if os.environ.get("LUMORA_E2E_CHECKS") != "chains":
        check_no_tray_commands(app, strip)
        check_call_sheet_by_keys(app, strip)
    return 1 if reader.failures else 0


if __name__ == "__main__":
    sys.exit(main())
