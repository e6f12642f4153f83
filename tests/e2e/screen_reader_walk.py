#!/usr/bin/python3
"""Reads the running strip as a screen reader on Linux does: over AT-SPI, from the desktop's
application list down. Checks that every control of the strip and of each popover it opens has
a name, that the Lock reads checked once armed, that one title of each tab row reads selected,
and that values (the camera settings, the session size, the folder rows) come through a text
interface. Opens the Compare tab and the report through its Compare and Open buttons, and reads
the report's rows and the compared lines. Prints what a reader meets in the strip, in screen
order.

Usage: screen_reader_walk.py [--dump]
"""

import os
import sys
import time

import pyatspi
from gi.repository import GLib

CONTROL_ROLES = {
    pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
    pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_MENU_ITEM,
    pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_ENTRY, pyatspi.ROLE_SLIDER, pyatspi.ROLE_PAGE_TAB,
    pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_TREE_ITEM,
}
UTILITY_TABS = ["CAPTURE MODE", "ADJUST", "LIGHT TABLE", "SCRIPTER"]
SESSION_TABS = ["FOLDER", "COMPARE", "REFERENCES"]

failures = []


def fail(message):
    failures.append(message)
    print("FAILED: " + message, flush=True)


def wait_for(predicate, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            found = predicate()
        except Exception:  # the tree changes under the walk
            found = None
        if found:
            return found
        time.sleep(0.1)
    return None


def has_state(node, state):
    return node.getState().contains(state)


def showing(node):
    return has_state(node, pyatspi.STATE_SHOWING)


def children(node):
    found = []
    try:
        for index in range(node.childCount):
            child = node[index]
            if child is not None:
                found.append(child)
    except (IndexError, LookupError, GLib.GError):
        pass  # the node lost children while it was read: what was read counts
    return found


def walk(node):
    """The shown nodes under `node`, in tree order; nodes that go while they are read (a list
    made again on a refresh) are left out."""
    for child in children(node):
        try:
            shown = showing(child)
            child.name, child.getRole()
        except GLib.GError:
            continue
        if shown:
            yield child
            yield from walk(child)


def text_of(node):
    try:
        text = node.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def position(node):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (extents.x, extents.y)


def describe(node):
    try:
        return describe_node(node)
    except GLib.GError:
        return "(gone)"


def describe_node(node):
    states = [name for name, state in (("checked", pyatspi.STATE_CHECKED),
                                       ("selected", pyatspi.STATE_SELECTED),
                                       ("disabled", None)) if
              (state is not None and has_state(node, state)) or
              (state is None and not has_state(node, pyatspi.STATE_SENSITIVE))]
    value = text_of(node)
    line = "%s \"%s\"" % (node.getRoleName(), node.name)
    if value:
        line += " = \"%s\"" % value
    if states:
        line += " (%s)" % ", ".join(states)
    return line


def press(node):
    action = node.queryAction()
    for index in range(action.nActions):
        if action.getName(index) in ("Press", "Toggle", "press", "toggle"):
            action.doAction(index)
            return
    raise AssertionError("%s has no press action" % describe(node))


def find_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app.name.lower() == "lumora":
            return app
    return None


def shown_windows(app):
    return [window for window in children(app) if showing(window)]


def named(nodes, name):
    return [node for node in nodes if node.name == name]


def controls_of(root):
    return [node for node in walk(root) if node.getRole() in CONTROL_ROLES]


def check_named(controls, where):
    for node in controls:
        if not node.name.strip():
            fail("%s: a %s has no name (description \"%s\")" % (where, node.getRoleName(),
                                                                 node.description))


def check_one_selected(nodes, titles, where):
    tabs = [node for node in nodes if node.name in titles]
    if not tabs:
        fail("%s: none of the titles %s is shown" % (where, titles))
        return
    selected = [tab.name for tab in tabs if has_state(tab, pyatspi.STATE_SELECTED)]
    if len(selected) != 1:
        fail("%s: %d titles read selected (%s), not one" % (where, len(selected), selected))


ESCAPE = 0xff1b
WINDOW_ROLES = (pyatspi.ROLE_WINDOW, pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG)


def open_popover(app, strip, opener):
    """Presses `opener` and gives the window that opens, or none."""
    press(opener)
    return wait_for(lambda: next((window for window in shown_windows(app)
                                  if window.name != strip.name and
                                  window.getRole() in WINDOW_ROLES), None), 10)


def main():
    dump = "--dump" in sys.argv
    app = wait_for(find_application, 60)
    if app is None:
        print("FAILED: Lumora is not among the desktop's applications")
        return 1

    def find_strip():
        for window in shown_windows(app):
            if named(list(walk(window)), "Lock"):
                return window
        return None

    strip = wait_for(find_strip, 60)
    if strip is None:
        print("FAILED: no shown window holds the Lock")
        return 1
    # The camera's values arrive with the first polls.
    wait_for(lambda: text_of(named(list(walk(strip)), "ISO")[0]) not in (None, "", "-"), 20)

    nodes = list(walk(strip))
    controls = [node for node in nodes if node.getRole() in CONTROL_ROLES]
    print("What a screen reader reads in the strip, in screen order:")
    for node in sorted(controls, key=lambda node: (position(node)[0] // 8, position(node)[1])):
        print("  " + describe(node))
    if dump:
        for window in shown_windows(app):
            print("window %s" % describe(window))
            for node in walk(window):
                print("  " + describe(node))
    check_named(controls, "strip")
    check_one_selected(controls, UTILITY_TABS, "utility titles")
    check_one_selected(controls, SESSION_TABS, "session titles")

    for name in ("ISO", "Shutter", "Aperture"):
        cell = named(controls, name)
        if not cell or not text_of(cell[0]):
            fail("the %s cell gives no value as text" % name)
    size = named(nodes, "Session Size")
    if not size or text_of(size[0]) is None:
        fail("the session size gives no value as text")

    lock = named(controls, "Lock")[0]
    if has_state(lock, pyatspi.STATE_CHECKED):
        fail("the Lock reads checked before it is armed")
    press(lock)
    if not wait_for(lambda: has_state(lock, pyatspi.STATE_CHECKED), 20):
        fail("the Lock does not read checked once armed")
    else:
        print("The Lock reads: " + describe(lock))
    press(lock)
    wait_for(lambda: not has_state(lock, pyatspi.STATE_CHECKED), 20)

    openers = [node for node in controls if node.name in OPENERS]
    for opener in openers:
        name = opener.name
        window = open_popover(app, strip, opener)
        if window is None:
            fail("\"%s\" opens no window a screen reader finds" % name)
            continue
        inside = read_popover(window, name)
        check = POPOVER_CHECKS.get(name)
        if check:
            check(window, inside)
        close_popover(app, window, name)

    check_compare(app, strip)
    return 1 if failures else 0


def read_popover(window, name):
    """Prints and checks what a reader meets in a popover; gives its shown nodes."""
    if not window.name.strip():
        fail("the popover of \"%s\" has no name" % name)
    time.sleep(0.5)  # what the popover shows settles
    inside = list(walk(window))
    popover_controls = [node for node in inside if node.getRole() in CONTROL_ROLES]
    print("Popover \"%s\" of \"%s\":" % (window.name, name))
    for node in inside:
        if node.getRole() in CONTROL_ROLES or node.getRole() == pyatspi.ROLE_TABLE_ROW:
            print("  " + describe(node))
    check_named(popover_controls, "popover of \"%s\"" % name)
    if not wait_for(lambda: any(has_state(node, pyatspi.STATE_FOCUSED) for node in
                                walk(window)), 5):
        fail("nothing in the popover of \"%s\" has the focus" % name)
    return inside


def close_popover(app, window, name):
    # Escape closes a popover, as a reader's user closes it.
    pyatspi.Registry.generateKeyboardEvent(ESCAPE, None, pyatspi.KEY_SYM)
    if not wait_for(lambda: not any(window.name == shown.name
                                    for shown in shown_windows(app)), 10):
        fail("the popover of \"%s\" does not close on Escape" % name)


# The report's table: every row reads both roots' values.
REPORT_ROWS = ["Matching Names", "Missing Files", "Duplicates", "Empty Folders", "Total files",
               "Total selects", "Total Size"]


def check_compare_report(window, name):
    def report_read():
        rows = {node.name: text_of(node) for node in walk(window)
                if node.getRole() == pyatspi.ROLE_TABLE_ROW}
        return rows if all(rows.get(title) for title in REPORT_ROWS) else None

    rows = wait_for(report_read, 20)
    if rows is None:
        fail("the report opened by \"%s\" does not read its rows' values: %s" % (
            name, {node.name: text_of(node) for node in walk(window)
                   if node.getRole() == pyatspi.ROLE_TABLE_ROW}))
        return
    print("  The report reads: " + "; ".join("%s: %s" % (title, rows[title])
                                             for title in REPORT_ROWS))
    # The compared lines read their result (Missing, Mismatch, ...) as text.
    def lines_read():
        lines = {node.name: text_of(node) for node in walk(window)
                 if node.name in ("Capture", "Day 1") and
                 node.getRole() != pyatspi.ROLE_PUSH_BUTTON}
        return lines if any(lines.values()) else None

    lines = wait_for(lines_read, 10)
    if lines is None:
        fail("the compared lines give no result as text: %s" % [
            describe(node) for node in walk(window) if node.name in ("Capture", "Day 1")])
    else:
        print("  The compared lines read: %s" % lines)


def choose_folder(app, strip, target, folder):
    """Presses a folder target and types `folder` into the dialog that opens, as a reader does."""
    dialog = open_popover(app, strip, target)
    if dialog is None:
        fail("\"%s\" opens no folder dialog a screen reader finds" % target.name)
        return
    time.sleep(0.5)
    inside = list(walk(dialog))
    fields = [node for node in inside if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY)
              and has_state(node, pyatspi.STATE_EDITABLE)]
    accept = named([node for node in inside if node.getRole() == pyatspi.ROLE_PUSH_BUTTON],
                   "Use Folder")
    if not fields or not accept:
        fail("the folder dialog of \"%s\" has no editable field or no \"Use Folder\": %s" % (
            target.name, [describe(node) for node in inside]))
        return
    fields[0].queryEditableText().setTextContents(folder)
    press(accept[0])
    if not wait_for(lambda: not any(dialog.name == shown.name and showing(shown)
                                    for shown in shown_windows(app)), 10):
        fail("the folder dialog of \"%s\" does not close on \"Use Folder\"" % target.name)


def check_compare(app, strip):
    """The Compare tab: its buttons are named, Compare runs and shows the report, Open shows it
    again."""
    tab = named([node for node in walk(strip) if node.getRole() in CONTROL_ROLES], "COMPARE")
    if not tab:
        fail("the COMPARE tab is not shown")
        return
    press(tab[0])
    if not wait_for(lambda: has_state(tab[0], pyatspi.STATE_SELECTED), 10):
        fail("the COMPARE tab does not read selected once chosen")

    # A reader picks both folders in the folder dialog: the scenario's capture and output.
    for target, folder in (("Folder 1", "Shoot/Capture"), ("Folder 2", "Shoot/Output")):
        found = named([node for node in walk(strip) if node.getRole() in CONTROL_ROLES], target)
        if not found:
            fail("the Compare tab shows no \"%s\"" % target)
            return
        choose_folder(app, strip, found[0], os.path.join(os.getcwd(), folder))

    def buttons():
        controls = [node for node in walk(strip) if node.getRole() in CONTROL_ROLES]
        found = {name: named(controls, name) for name in ("Open", "Compare")}
        return found if all(found.values()) and has_state(
            found["Compare"][0], pyatspi.STATE_SENSITIVE) else None

    found = wait_for(buttons, 20)
    controls = [node for node in walk(strip) if node.getRole() in CONTROL_ROLES]
    print("The Compare tab reads:")
    for node in controls:
        if position(node)[1] >= position(tab[0])[1]:
            print("  " + describe(node))
    check_named(controls, "Compare tab")
    if found is None:
        fail("the Compare tab shows no enabled \"Compare\" and \"Open\" buttons")
        return
    for name in ("Compare", "Open"):
        button = named([node for node in walk(strip) if node.getRole() in CONTROL_ROLES],
                       name)[0]
        if name == "Open" and not wait_for(
                lambda: has_state(button, pyatspi.STATE_SENSITIVE), 30):
            fail("\"Open\" stays disabled after a comparison")
            continue
        window = open_popover(app, strip, button)
        if window is None:
            fail("\"%s\" opens no window a screen reader finds" % name)
            continue
        read_popover(window, name)
        check_compare_report(window, name)
        close_popover(app, window, name)


def check_folder_rows(window, inside):
    values = {node.name: text_of(node) for node in inside}
    if "IIQ" not in (values.get("Day 1") or ""):
        fail("the folder row \"Day 1\" does not give its formats as text: %s" % values)
    if values.get("Show metadata breakdown for Day 1") is None:
        fail("the folder row \"Day 1\" does not give its select count as text")


def check_picker_rows(window, inside):
    rows = [node for node in inside if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and
            node.name in ("100", "200", "400", "800")]
    selected = [row.name for row in rows if has_state(row, pyatspi.STATE_SELECTED)]
    if selected != ["100"]:
        fail("the ISO picker marks %s selected, not the current value 100" % selected)


# The session picker, the camera, a value cell, a capture mode, the capture folder's tile and
# the select filter's tile.
OPENERS = ["Shoot", "Aster K7 Active", "ISO", "Focus Bracket", "Capture", "Selects"]
POPOVER_CHECKS = {"ISO": check_picker_rows, "Capture": check_folder_rows}

if __name__ == "__main__":
    sys.exit(main())
