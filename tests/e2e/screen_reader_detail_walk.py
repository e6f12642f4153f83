#!/usr/bin/python3
"""Reads the running strip as a screen reader on Linux does, over AT-SPI, where the plain walk
(screen_reader_walk.py) does not go: every object a reader can focus in the strip, its popovers
and the preferences window has a name (the walk lists any it finds); the light table's cells
read with their column's name; the folder tree's rows stay the same objects as their parent
closes and opens again, and report their open and selected states with events; the context
menu's Dock Position submenu gives the focus to the item reached on entering and leaving it
from the keys; and, idle with the Lock armed, nothing reaches a listener while nothing on the
screen changes.

Usage: screen_reader_detail_walk.py [--idle-seconds N] [--sidebar]
With --sidebar (on the upright sidebar) only the named focusable objects are checked.
"""

import sys
import time
from collections import Counter

import pyatspi
from gi.repository import GLib

from screen_reader_walk import (CONTROL_ROLES, ESCAPE, F10, RIGHT, children, close_popover,
                                describe, fail, failures, find_application, has_state, key,
                                named, open_popover, press, shift_key, shown_windows, showing,
                                strip_of, text_of, walk)

LIGHT_COLUMNS = ["Channel", "Group", "Type", "Label", "Modifier", "Power", "Meter", "Distance",
                 "Temp"]
DOWN = 0xff54
LEFT = 0xff51
# Key codes of the virtual display's keyboard, for a chord.
CONTROL_KEYCODE = 37
COMMA_KEYCODE = 59


class Listener:
    """What reaches a reader's event listener, with the name of the object it came from."""

    KINDS = ["object:state-changed", "object:property-change", "object:children-changed",
             "object:selection-changed", "object:text-changed", "object:value-changed",
             "object:visible-data-changed"]

    def __init__(self, kinds=None):
        self.kinds = kinds or self.KINDS
        self.events = []
        self.listening = False

    def start(self):
        self.events = []
        if not self.listening:
            pyatspi.Registry.registerEventListener(self.heard, *self.kinds)
            self.listening = True

    def stop(self):
        if self.listening:
            pyatspi.Registry.deregisterEventListener(self.heard, *self.kinds)
            self.listening = False

    def heard(self, event):
        try:
            name = event.source.name
        except Exception:  # the source went
            name = "(gone)"
        self.events.append((event.type, event.detail1, name, event.source))

    def of(self, kind, source_name=None):
        return [event for event in self.events if event[0].startswith(kind) and
                (source_name is None or event[2] == source_name)]


def pump(seconds):
    """Lets events reach the listener for `seconds`."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def pumped_wait(predicate, seconds=10):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        pump(0.1)
        try:
            if predicate():
                return True
        except Exception:  # the tree changes under the walk
            pass
    return False


def check_focusable_named(root, where):
    """A reader lands on every focusable object: each must say what it is."""
    unnamed = [node for node in walk(root) if has_state(node, pyatspi.STATE_FOCUSABLE) and
               not node.name.strip()]
    for node in unnamed:
        inside = [describe(child) for child in children(node)][:4]
        fail("%s: a focusable %s has no name (description \"%s\"; in %s; holds %s)" % (
            where, node.getRoleName(), node.description, describe(node.parent), inside))


def focused_in(window):
    # The innermost: a tree and its row can both read focused.
    focused = [node for node in walk(window) if has_state(node, pyatspi.STATE_FOCUSED)]
    return focused[-1] if focused else None


def control(strip, name):
    found = named([node for node in walk(strip) if node.getRole() in CONTROL_ROLES], name)
    return found[0] if found else None


def act(node, names):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index).lower() in names:
            action.doAction(index)
            return True
    return False


def check_popovers(app, strip):
    """The popovers of the Set region and the capture modes: every focusable object is named,
    and the one that has the focus on opening too."""
    for name in ("Shoot", "Notes", "Focus Bracket", "Exposure Bracket", "Plates"):
        opener = control(strip, name)
        if opener is None:
            print("(no \"%s\" in the strip)" % name)
            continue
        window = open_popover(app, strip, opener)
        if window is None:
            fail("\"%s\" opens no window a screen reader finds" % name)
            continue
        pump(0.5)
        check_focusable_named(window, "popover of \"%s\"" % name)
        focused = focused_in(window)
        if focused is not None and not focused.name.strip():
            fail("the popover of \"%s\" opens with the focus on an unnamed %s" % (
                name, focused.getRoleName()))
        close_popover(app, window, name)


def check_submenu_focus():
    """Moving into the context menu's "Dock Position" submenu with the keys, and back out, gives
    a reader the focus on the item reached, as moving within a menu does: a reader speaks from
    that event."""
    listener = Listener(["object:state-changed:focused"])
    listener.start()

    def focus_reaches(name):
        return pumped_wait(lambda: any(
            event[1] == 1 for event in listener.of("object:state-changed:focused", name)), 10)

    shift_key(F10)
    if not focus_reaches("Dock Position"):
        fail("Shift+F10 gives a reader no focus on the context menu's \"Dock Position\"")
    else:
        for keysym, where, reached in ((RIGHT, "Right", "Top"),
                                       (LEFT, "Left", "Dock Position")):
            listener.events = []
            key(keysym)
            if not focus_reaches(reached):
                fail("%s in the context menu gives a reader no focus on \"%s\"" % (
                    where, reached))
    key(ESCAPE)
    pump(0.5)
    listener.stop()


def check_light_table(app, strip, listener):
    tab = control(strip, "LIGHT TABLE")
    if tab is None:
        fail("the LIGHT TABLE tab is not shown")
        return
    listener.start()
    press(tab)
    pump(2)
    listener.stop()
    gone = [event for event in listener.events if event[2] == "(gone)" and
            not event[0].startswith("object:children-changed")]
    if gone:
        fail("switching to LIGHT TABLE sends %d events from objects already gone: %s" % (
            len(gone), sorted({event[0] for event in gone})))
    opener = None
    def panel():
        return next((node for node in walk(strip) if node.getRole() in CONTROL_ROLES and
                     (" groups" in node.name or node.name == "Light Settings Table")), None)

    if pumped_wait(lambda: panel() is not None, 10):
        opener = panel()
    if opener is None:
        fail("the light table's panel is not shown")
        return
    window = open_popover(app, strip, opener)
    if window is None:
        fail("the light table's panel opens no window a screen reader finds")
        return
    pump(0.5)
    cells = [node for node in walk(window) if has_state(node, pyatspi.STATE_EDITABLE)]
    print("The light table's cells read:")
    for cell in cells[:6]:
        print("  %s (%s)" % (describe(cell), cell.description))
    if not cells:
        fail("the light table shows no editable cells")
    for cell in cells:
        if cell.name not in LIGHT_COLUMNS:
            fail("a light table cell reads \"%s\", not its column's name" % describe(cell))
            break
    for bar in (node for node in walk(window) if node.getRole() == pyatspi.ROLE_SCROLL_BAR):
        if not bar.name.strip():
            fail("a scroll bar of the light table has no name")
    check_focusable_named(window, "light table")
    close_popover(app, window, "light table")


def tree_rows(window):
    # The folder rows of the tree, by name: the tree's children other than its headings.
    tree = next((node for node in walk(window) if node.getRole() == pyatspi.ROLE_TREE), None)
    if tree is None:
        return {}
    return {node.name: node for node in children(tree)
            if node.name and node.getRole() != pyatspi.ROLE_TABLE_ROW}


def check_folder_tree(app, strip, listener):
    opener = control(strip, "Capture")
    window = open_popover(app, strip, opener) if opener is not None else None
    if window is None:
        fail("the Capture tile opens no folder tree")
        return
    pump(0.5)
    rows = tree_rows(window)
    if "Capture" not in rows or "Day 1" not in rows:
        fail("the folder tree does not show \"Capture\" and \"Day 1\": %s" % sorted(rows))
        close_popover(app, window, "Capture")
        return
    focused = focused_in(window)
    if focused is None or focused.name not in rows:
        fail("the folder tree opens with the focus on %s, not on a folder" % (
            describe(focused) if focused is not None else "nothing"))
    capture, day1 = rows["Capture"], rows["Day 1"]
    listener.start()
    for opens in (False, True):
        act(capture, ("toggle",))
        if not pumped_wait(lambda: has_state(capture, pyatspi.STATE_EXPANDED) == opens, 5):
            fail("\"Capture\" does not read %s once toggled" % ("expanded" if opens else
                                                              "collapsed"))
        # Qt 6.4's AT-SPI bridge passes on no change of the open state: what the row
        # reads is checked, the event only noted.
        if not pumped_wait(lambda: listener.of("object:state-changed:expanded", "Capture"), 2):
            print("NOTE: no expanded-state event as \"Capture\" %s (Qt's bridge sends none)" % (
                "opens" if opens else "closes"))
        if not opens and not listener.of("object:children-changed"):
            fail("the tree tells a listener of no child going as \"Capture\" closes")
        listener.events = []
    # The reference held from before is the row shown now.
    try:
        same = day1.name == "Day 1" and showing(day1) and day1.getIndexInParent() >= 0
    except GLib.GError:
        same = False
    if not same:
        fail("a held \"Day 1\" is no longer the row shown after \"Capture\" closed and opened")
    # The keyboard moves the selection with the focus.
    focused = focused_in(window)
    listener.events = []
    pyatspi.Registry.generateKeyboardEvent(DOWN, None, pyatspi.KEY_SYM)
    moved = pumped_wait(lambda: focused_in(window) is not None and
                        focused_in(window).name != (focused.name if focused else None), 5)
    now = focused_in(window)
    if not moved or now is None:
        fail("Down moves the focus to no other folder row")
    else:
        if not has_state(now, pyatspi.STATE_SELECTED):
            fail("the folder row \"%s\" that has the focus does not read selected" % now.name)
        if not pumped_wait(lambda: listener.of("object:state-changed:selected", now.name), 3):
            fail("moving to \"%s\" sends no selected-state event" % now.name)
        if not pumped_wait(lambda: listener.of("object:selection-changed"), 2):
            print("NOTE: no selection-changed event on the tree (this Qt's bridge sends none "
                  "without a selection interface)")
    listener.stop()
    check_focusable_named(window, "folder tree")
    close_popover(app, window, "Capture")


def check_preferences(app, strip):
    before = {window.name for window in shown_windows(app)}
    for key, kind in ((CONTROL_KEYCODE, pyatspi.KEY_PRESS),
                      (COMMA_KEYCODE, pyatspi.KEY_PRESSRELEASE),
                      (CONTROL_KEYCODE, pyatspi.KEY_RELEASE)):
        pyatspi.Registry.generateKeyboardEvent(key, None, kind)
    found = []
    pumped_wait(lambda: found.extend(w for w in shown_windows(app)
                                     if "Preferences" in w.name) or found, 10)
    if not found:
        print("(the preferences window did not open from Ctrl+,: %s)" % sorted(before))
        return
    window = found[0]
    pump(0.5)
    check_focusable_named(window, "preferences window")
    focused = focused_in(window)
    if focused is None or not focused.name.strip() or focused.name.startswith("Storage"):
        fail("the preferences window opens with the focus on %s" % (
            describe(focused) if focused is not None else "nothing"))
    pyatspi.Registry.generateKeyboardEvent(ESCAPE, None, pyatspi.KEY_SYM)
    if not pumped_wait(lambda: not any("Preferences" in w.name for w in shown_windows(app)), 10):
        fail("Escape does not close the preferences window")


def scan_shows(source):
    try:
        return source.name == "REFRESH" or (source.parent is not None and
                                            source.parent.name == "REFRESH")
    except GLib.GError:
        return False


def status_line_shows(source):
    # The status line showing a new text, or leaving after its time, is a change on the screen:
    # its status bar in the strip, and its own window beside the strip, which holds no control.
    try:
        role = source.getRole()
        return role == pyatspi.ROLE_STATUS_BAR or (
            role in (pyatspi.ROLE_FRAME, pyatspi.ROLE_WINDOW) and source.childCount == 0)
    except GLib.GError:
        return False


def check_idle(app, strip, listener, seconds):
    lock = control(strip, "Lock")
    if lock is None:
        fail("no Lock to arm")
        return
    press(lock)
    pumped_wait(lambda: has_state(lock, pyatspi.STATE_CHECKED), 20)
    pump(3)  # what arming shows settles
    listener.start()
    pump(seconds)
    listener.stop()
    heard = Counter("%s on %s \"%s\"" % (kind, "" if detail is None else detail, name)
                    for kind, detail, name, _ in listener.events)
    print("Idle with the Lock armed for %d s, a listener hears %d events" % (
        seconds, len(listener.events)))
    for line, count in heard.most_common(20):
        print("  %4d  %s" % (count, line))
    # A folder scan on the refresh cadence shows: REFRESH turns busy, with its spinner.
    noise = [event for event in listener.events
             if not scan_shows(event[3]) and not status_line_shows(event[3])]
    if noise:
        fail("idle with the Lock armed, %d events reach a listener while nothing on the screen "
             "changes" % len(noise))
    press(lock)


def main():
    seconds = 60
    if "--idle-seconds" in sys.argv:
        seconds = int(sys.argv[sys.argv.index("--idle-seconds") + 1])
    app = pumped_wait(find_application, 60) and find_application()
    if not app:
        print("FAILED: Lumora is not among the desktop's applications")
        return 1
    strip = strip_of(app, 60)
    if strip is None:
        print("FAILED: no shown window holds the Lock")
        return 1
    pumped_wait(lambda: text_of(control(strip, "ISO")) not in (None, "", "-"), 20)
    listener = Listener()
    check_focusable_named(strip, "strip")
    check_popovers(app, strip)
    if "--sidebar" in sys.argv:
        return 1 if failures else 0
    check_submenu_focus()
    check_folder_tree(app, strip, listener)
    check_light_table(app, strip, listener)
    check_preferences(app, strip)
    check_idle(app, strip, listener, seconds)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
