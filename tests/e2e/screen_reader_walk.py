#!/usr/bin/python3
"""Reads the running strip as a screen reader on Linux does: over AT-SPI, from the desktop's
application list down. Checks that every control of the strip and of each popover it opens has
a name, that the Lock reads checked once armed, that one title of each tab row reads selected,
and that values (the camera settings, the session size, the folder rows) come through a text
interface. Drives the strip by the keyboard as a reader's user does: Tab and Shift+Tab reach
every shown control in screen order before and after each picker was used, a picker opens on
its current value and Return chooses, Shift+F10 opens the context menu with its ticked items
checked; docked to the side (--sidebar), the same cycle holds in the sidebar. Opens the Compare tab and the report through
its Compare and Open buttons, and reads the report's rows and the compared lines. Prints what a
reader meets in the strip, and the Tab order, in screen order.

Usage: screen_reader_walk.py [--dump] [--sidebar]
--sidebar: the strip is docked to the left side; walks the sidebar's controls and Tab cycle.
"""

import json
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


def is_popover(node):
    """A popover: a panel read inside the control that opened it, which controls it."""
    try:
        return node.getRole() == pyatspi.ROLE_PANEL and any(
            relation.getRelationType() == pyatspi.RELATION_CONTROLLED_BY
            for relation in node.getRelationSet())
    except (GLib.GError, LookupError):
        return False


def walk(node, into_popovers=False):
    """The shown nodes under `node`, in tree order; nodes that go while they are read (a list
    made again on a refresh) are left out, and so are the popovers shown inside it, which are
    walked as windows of their own (shown_windows), unless `into_popovers`."""
    for child in children(node):
        try:
            shown = showing(child)
            child.name, child.getRole()
        except GLib.GError:
            continue
        if shown:
            if not into_popovers and is_popover(child):
                continue
            yield child
            yield from walk(child, into_popovers)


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


def every_node(node):
    """The nodes under `node`, shown or not: the status line hides between its texts."""
    for child in children(node):
        yield child
        yield from every_node(child)


def status_lines(window):
    """The status bars under `window`, shown or not."""
    return [node for node in every_node(window) if node.getRole() == pyatspi.ROLE_STATUS_BAR]


def camera_iso_arrives(strip, value, seconds=20):
    """Whether the strip's ISO picker comes to read `value` from the scenario camera; the
    failure is printed when it never does."""
    iso = wait_for(lambda: named(list(walk(strip)), "ISO"), seconds)
    if not iso or not wait_for(lambda: text_of(iso[0]) == value, seconds):
        print("FAILED: the scenario camera's ISO %s never arrived" % value)
        return False
    return True


def the_status_line(strip):
    """The strip's one status line; None, with the failure printed, when it holds another
    number of them."""
    lines = status_lines(strip)
    if len(lines) != 1:
        print("FAILED: the strip holds %d status lines, not one" % len(lines))
        return None
    return lines[0]


def edit_camera(scenario, shots=0, **values):
    """Sets the scenario camera's values (iso="400", ...) and fires its shutter `shots` times,
    in one write of the scenario file."""
    with open(scenario) as file:
        content = json.load(file)
    camera = content["cameras"][0]
    camera.update(values)
    if shots:
        camera["captures"] = camera.get("captures", 0) + shots
    with open(scenario + ".next", "w") as file:
        json.dump(content, file)
    os.replace(scenario + ".next", scenario)


def fire_shutter(scenario, **values):
    """Sets the scenario camera's values and fires its shutter once."""
    edit_camera(scenario, shots=1, **values)


def status_event(text):
    """What a status bar's text says happened: its first sentence; the camera's routine reading
    follows it."""
    return text.split(". ")[0] if text else text


def find_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        try:
            if app.name.lower() == "lumora":
                return app
        except GLib.GError:
            continue  # an application that ended while the list was read
    return None


def lumora_and_strip():
    """Lumora's application and its strip's window, waiting for each; (None, None), with the
    failure printed, when either never shows."""
    app = wait_for(find_application, 60)
    if app is None:
        print("FAILED: Lumora is not among the desktop's applications")
        return None, None
    strip = strip_of(app)
    if strip is None:
        print("FAILED: no shown window holds the Lock")
        return None, None
    return app, strip


def shown_windows(app):
    """The shown windows that hold controls, and the popovers shown inside them: the status
    line's own window, which only draws its message beside the strip, is none a walk opens or
    closes."""
    windows = [window for window in children(app) if showing(window) and window.childCount > 0]
    popovers = [node for window in windows for node in walk(window, into_popovers=True)
                if is_popover(node)]
    return windows + popovers


def strip_of(app, seconds=60):
    """The shown window that holds the Lock, waiting up to `seconds` for it; none when none
    does."""
    return wait_for(lambda: next((window for window in shown_windows(app)
                                  if named(list(walk(window)), "Lock")), None), seconds)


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
TAB = 0xff09
BACKTAB = 0xfe20  # ISO_Left_Tab: Shift+Tab
SPACE = 0x20
RETURN = 0xff0d
UP = 0xff52
DOWN = 0xff54
RIGHT = 0xff53
F10 = 0xffc7
SHIFT_KEYCODE = 50  # Shift_L in the virtual display's keymap
# A popover reads as a panel inside its opener (is_popover), listed among the shown windows.
WINDOW_ROLES = (pyatspi.ROLE_WINDOW, pyatspi.ROLE_FRAME, pyatspi.ROLE_DIALOG, pyatspi.ROLE_PANEL)
MENU_ROLES = (pyatspi.ROLE_MENU, pyatspi.ROLE_POPUP_MENU)
# Roles that say by themselves that a control can be checked; the bridge of some Qt versions
# does not pass on the checkable state.
CHECKABLE_ROLES = (pyatspi.ROLE_CHECK_BOX, pyatspi.ROLE_TOGGLE_BUTTON,
                   pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_RADIO_MENU_ITEM)


def checkable(node):
    return has_state(node, pyatspi.STATE_CHECKABLE) or node.getRole() in CHECKABLE_ROLES


def open_popover(app, strip, opener):
    """Presses `opener` and gives the window that opens, or none."""
    press(opener)
    return wait_for(lambda: next((window for window in shown_windows(app)
                                  if window.name != strip.name and
                                  window.getRole() in WINDOW_ROLES), None), 10)


def key(keysym):
    pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)


def shift_key(keysym):
    pyatspi.Registry.generateKeyboardEvent(SHIFT_KEYCODE, None, pyatspi.KEY_PRESS)
    key(keysym)
    pyatspi.Registry.generateKeyboardEvent(SHIFT_KEYCODE, None, pyatspi.KEY_RELEASE)


def tab_stops(window):
    """The controls Tab should reach in `window`: shown, enabled, not a row of a list or a
    table, which its own arrow keys walk."""
    return [node for node in walk(window) if node.getRole() in CONTROL_ROLES and
            node.getRole() not in (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TREE_ITEM) and
            has_state(node, pyatspi.STATE_SENSITIVE)]


def focused_among(nodes):
    for node in nodes:
        try:
            if has_state(node, pyatspi.STATE_FOCUSED):
                return node
        except GLib.GError:
            continue
    return None


def node_key(node):
    return (node.name, position(node))


def same_node(first, second):
    return first is not None and second is not None and first.name == second.name and \
        position(first) == position(second)


def press_and_wait_for_focus(keysym, nodes, before, shifted=False):
    """Presses a key and gives the control that has the focus once it has moved."""
    (shift_key if shifted else key)(keysym)
    moved = wait_for(lambda: (lambda now: now if now is not None and not same_node(now, before)
                              else None)(focused_among(nodes)), 8)
    return moved if moved is not None else focused_among(nodes)


def label(node):
    if node is None:
        return "nothing"
    try:
        return "%s \"%s\"" % (node.getRoleName(), node.name)
    except GLib.GError:
        return "(gone)"  # a list made again while it was read


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (box.x, box.y, box.width, box.height)


def reads_before(first, second):
    """One above the other when their heights do not overlap by half the smaller one; else the
    leading one first."""
    ax, ay, _, ah = first
    bx, by, _, bh = second
    half = min(ah, bh) // 2
    if ay + ah - 1 < by + half and ay < by:
        return True
    if by + bh - 1 < ay + half and by < ay:
        return False
    return ax < bx


def in_screen_order(node, wanted):
    """The shown nodes under `node` that `wanted` picks, as the eye reads them: each group's
    members row by row from the top, each row from the leading edge, a member's own contents
    before its next sibling."""
    found = []
    members = []
    for child in children(node):
        try:
            if showing(child):
                members.append((extents(child), child))
        except GLib.GError:
            continue
    ordered = []
    for member in members:  # an insertion sort keeps the tree's order where the rule is silent
        place = len(ordered)
        while place > 0 and reads_before(member[0], ordered[place - 1][0]):
            place -= 1
        ordered.insert(place, member)
    for _, child in ordered:
        if wanted(child):
            found.append(child)
        found.extend(in_screen_order(child, wanted))
    return found


def tab_cycle(window, where, fail):
    """Walks the Tab cycle forward from the focused control round to it again, and then back;
    checks that it reaches every shown control, and that Shift+Tab walks it in reverse. Gives
    the forward cycle's names."""
    stops = tab_stops(window)
    start = focused_among(stops)
    if start is None:
        start = press_and_wait_for_focus(TAB, stops, None)
    if start is None:
        fail("%s: Tab puts the focus on none of its %d controls" % (where, len(stops)))
        return []
    forward = [start]
    for _ in range(len(stops) + 2):
        reached = press_and_wait_for_focus(TAB, stops, forward[-1])
        if reached is None or same_node(reached, start):
            break
        forward.append(reached)
    backward = [start]
    for _ in range(len(stops) + 2):
        reached = press_and_wait_for_focus(BACKTAB, stops, backward[-1], shifted=True)
        if reached is None or same_node(reached, start):
            break
        backward.append(reached)
    names = [label(node) for node in forward]
    seen = {node_key(node) for node in forward}
    # A control disabled for a moment while the cycle was walked (Refresh while it refreshes)
    # is not missed.
    missed = [label(node) for node in stops if node_key(node) not in seen and
              has_state(node, pyatspi.STATE_SENSITIVE)]
    if missed:
        fail("%s: the Tab cycle (%d stops) never reaches %s" % (where, len(forward), missed))
    reverse = [forward[0]] + list(reversed(forward[1:]))
    if [label(node) for node in backward] != [label(node) for node in reverse]:
        fail("%s: Shift+Tab does not walk the Tab cycle back: %s" % (
            where, [label(node) for node in backward]))
    return names


def check_tab_order(window, where):
    """The Tab cycle follows the screen: from the first control in screen order, it meets the
    controls as the eye reads them. A cycle walked while the strip changed (a control enabled
    or disabled on the way) is walked once more before it counts as failed."""
    for attempt in range(2):
        problems = []
        names = walk_tab_order(window, where, problems.append)
        if not problems:
            return names
        time.sleep(2)
    for problem in problems:
        fail(problem)
    return names


def walk_tab_order(window, where, fail):
    names = tab_cycle(window, where, fail)
    stops = {node_key(node) for node in tab_stops(window)}
    expected = [label(node) for node in in_screen_order(
        window, lambda node: node.getRole() in CONTROL_ROLES and node_key(node) in stops)]
    if names and expected and expected[0] in names:
        start = names.index(expected[0])
        names = names[start:] + names[:start]
    if names != expected:
        fail("%s: the Tab cycle is not in screen order:\n    Tab:    %s\n    screen: %s" % (
            where, names, expected))
    return names


def focus_on(window, name):
    """Tabs to the control named `name`; gives it, or none when the cycle never reaches it."""
    stops = tab_stops(window)
    current = focused_among(stops)
    for _ in range(len(stops) + 1):
        if current is not None and current.name == name:
            return current
        current = press_and_wait_for_focus(TAB, stops, current)
    return None


def popover_window(app, strip):
    return wait_for(lambda: next((window for window in shown_windows(app)
                                  if window.name != strip.name and
                                  window.getRole() in WINDOW_ROLES + MENU_ROLES),
                                 None), 10)


def focused_in(window):
    return wait_for(lambda: focused_among(list(walk(window))), 5)


def use_picker_by_keyboard(app, strip, name, choose_with_return):
    """Opens the picker of `name` by the keyboard, checks that it starts on the current value,
    moves one row and closes (Escape) or chooses (Return); the focus comes back to the opener."""
    opener = focus_on(strip, name)
    if opener is None:
        fail("Tab never reaches \"%s\"" % name)
        return
    current = text_of(opener)
    key(RETURN if choose_with_return else SPACE)
    window = popover_window(app, strip)
    if window is None:
        fail("%s \"%s\" opens no picker" % (
            "Return on" if choose_with_return else "Space on", name))
        return
    focused = focused_in(window)
    if current and name != CAMERA_PICKER and (
            focused is None or current not in (focused.name, text_of(focused))):
        fail("the picker of \"%s\" opens with the focus on %s, not on its value %s" % (
            name, label(focused), current))
    rows = [node for node in walk(window) if node.getRole() in CONTROL_ROLES]
    moved = press_and_wait_for_focus(UP if choose_with_return else DOWN, rows, focused)
    print("  %s: the picker opens on %s, the arrow moves to %s" % (
        name, label(focused), label(moved)))
    key(RETURN if choose_with_return else ESCAPE)
    if not wait_for(lambda: not any(window.name == shown.name for shown in shown_windows(app)),
                    10):
        fail("the picker of \"%s\" does not close on %s" % (
            name, "Return" if choose_with_return else "Escape"))
        return
    back = wait_for(lambda: (lambda node: node if node is not None and node.name == name
                             else None)(focused_among(tab_stops(strip))), 5)
    if back is None:
        fail("the focus does not come back to \"%s\" after its picker closed" % name)
    if choose_with_return and moved is not None:
        chosen = moved.name
        if not wait_for(lambda: chosen in (text_of(opener) or ""), 20):
            fail("Return on \"%s\" in the picker of \"%s\" does not choose it (reads %s)" %
                 (chosen, name, text_of(opener)))
        elif not wait_for(lambda: opener.description.startswith("Saved: ") and
                          "Saved: -" not in opener.description and
                          "Press Space or Return" in opener.description, 20):
            # The value is read as the value; the description says the saved one in words.
            fail("the description of \"%s\" does not say its saved value in words: \"%s\"" %
                 (name, opener.description))


def check_keyboard(app, strip):
    """The strip driven by the keyboard alone."""
    order = check_tab_order(strip, "strip")
    print("The strip's Tab order: " + ", ".join(order))
    for name, chooses in (("ISO", False), ("Shutter", False), ("Aperture", True),
                          (CAMERA_PICKER, False)):
        use_picker_by_keyboard(app, strip, name, chooses)
        check_tab_order(strip, "strip after \"%s\" was used" % name)


def check_context_menu(app, strip):
    """Shift+F10 opens the context menu on its first item; its ticked items read checked."""
    shift_key(F10)
    menu = popover_window(app, strip)
    if menu is None:
        fail("Shift+F10 opens no context menu")
        return
    items = [node for node in walk(menu) if node.getRole() in (
        pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM, pyatspi.ROLE_MENU)]
    print("The context menu reads: " + "; ".join(describe(node) for node in items))
    behaviour = named(items, "Reserve Area") + named(items, "Normal Window") + named(
        items, "System Tray")
    checked = [node.name for node in behaviour if has_state(node, pyatspi.STATE_CHECKED)]
    if len(checked) != 1:
        fail("the window behaviours read %s checked, not one" % checked)
    positions = named(items, "Dock Position")
    if not positions:
        fail("the context menu has no \"Dock Position\"")
        key(ESCAPE)
        return
    # Opened from the keyboard, the menu starts on its first item, which a reader says at once;
    # Right opens its submenu.
    if not wait_for(lambda: has_state(positions[0], pyatspi.STATE_FOCUSED), 5):
        fail("the context menu opens with no item focused")
    key(RIGHT)
    submenu = wait_for(lambda: named([node for node in walk(app) if node.getRole() in (
        pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_CHECK_MENU_ITEM)], "Left side"), 10)
    edges = list({node_key(node): node for node in walk(app) if node.name in (
        "Top", "Bottom", "Left side", "Right side")}.values())
    ticked = [node.name for node in edges if has_state(node, pyatspi.STATE_CHECKED)]
    if ticked != ["Top"]:
        fail("the dock positions read %s checked, not \"Top\"" % ticked)
    print("The dock positions read: " + "; ".join(
        "%s (%s)" % (describe(node), "checkable" if checkable(node) else "checkable not told")
        for node in edges))
    if not submenu:
        fail("\"Dock Position\" shows no \"Left side\"")
    # The strip stays where it is: the sidebar is walked in a run of its own, docked from the
    # start.
    key(ESCAPE)
    key(ESCAPE)


def check_sidebar(app):
    """Docked to the side, the sidebar's Tab cycle reaches all its controls, in screen order."""
    def find_sidebar():
        for window in shown_windows(app):
            nodes = list(walk(window))
            lock = named(nodes, "Lock")
            if lock and position(lock[0])[1] > 200:
                return window
        return None

    sidebar = wait_for(find_sidebar, 60)
    if sidebar is None:
        fail("docked to the left side, no window shows the sidebar")
        return
    # The camera's values arrive with the first polls.
    wait_for(lambda: text_of(named(list(walk(sidebar)), "ISO")[0]) not in (None, "", "-"), 20)
    stops = tab_stops(sidebar)
    print("What a screen reader reads in the sidebar, in screen order:")
    for node in stops:
        print("  " + describe(node))
    sections = [node for node in stops if node.description in ("Expanded", "Collapsed")]
    if not sections:
        fail("the sidebar shows no section buttons")
    for node in sections:
        if not has_state(node, pyatspi.STATE_EXPANDABLE) or has_state(
                node, pyatspi.STATE_EXPANDED) != (node.description == "Expanded"):
            fail("the section button \"%s\" (%s) reads no matching expanded state" % (
                node.name, node.description))
    order = check_tab_order(sidebar, "sidebar")
    print("The sidebar's Tab order: " + ", ".join(order))


def main():
    dump = "--dump" in sys.argv
    app = wait_for(find_application, 60)
    if app is None:
        print("FAILED: Lumora is not among the desktop's applications")
        return 1
    if "--sidebar" in sys.argv:
        check_sidebar(app)
        return 1 if failures else 0

    strip = strip_of(app)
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
    check_states(controls)
    check_keyboard(app, strip)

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
    check_context_menu(app, strip)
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
    # A Tab stop a reader can only call a filler (a scrolling list, the popover's own area)
    # makes it say nothing there and counts wrong.
    fillers = [describe(node) for node in inside if node.getRole() in (
        pyatspi.ROLE_FILLER, pyatspi.ROLE_PANEL, pyatspi.ROLE_SCROLL_PANE) and
        has_state(node, pyatspi.STATE_FOCUSABLE) and not node.name.strip()]
    if fillers:
        fail("the popover of \"%s\" has unnamed Tab stops: %s" % (name, fillers))
    # The focus never starts on a destructive command: a popover holding nothing else starts
    # with none.
    only_destructive = popover_controls and all(
        node.name in DESTRUCTIVE_COMMANDS for node in popover_controls)
    if not only_destructive and not wait_for(
            lambda: any(has_state(node, pyatspi.STATE_FOCUSED) for node in walk(window)), 5):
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


def check_focus_back(strip, closed):
    if not wait_for(lambda: focused_among(list(walk(strip))), 5):
        fail("after Escape on %s, nothing in the strip has the focus" % closed)


def check_states(controls):
    """The tabs read as page tabs; the Lock is checkable before it is armed."""
    for title in UTILITY_TABS + SESSION_TABS:
        for node in named(controls, title):
            if node.getRole() != pyatspi.ROLE_PAGE_TAB:
                fail("the tab \"%s\" reads as a %s, not a page tab" % (title,
                                                                       node.getRoleName()))
    lock = named(controls, "Lock")
    if lock and not checkable(lock[0]):
        fail("the Lock does not read checkable: %s" % describe(lock[0]))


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
        if target == "Folder 1":
            # Escape closes the folder dialog, and the keyboard is back in the strip.
            dialog = open_popover(app, strip, found[0])
            if dialog is not None:
                close_popover(app, dialog, target)
                check_focus_back(strip, "the folder dialog of \"%s\"" % target)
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
        check_focus_back(strip, "the report opened by \"%s\"" % name)


def check_folder_rows(window, inside):
    values = {node.name: text_of(node) for node in inside}
    if "IIQ" not in (values.get("Day 1") or ""):
        fail("the folder row \"Day 1\" does not give its formats as text: %s" % values)
    if values.get("Show metadata breakdown for Day 1") is None:
        fail("the folder row \"Day 1\" does not give its select count as text")
    check_row_menu(window)


def check_row_menu(window):
    """A reader's "show menu" on a folder row is answered at once, and the menu then shows: a
    menu opened inside the reader's request would keep it waiting until the menu closed."""
    row = next((node for node in every_node(window) if node.name == "Day 1" and
                node.getRole() == pyatspi.ROLE_TABLE_CELL), None)
    if row is None:
        fail("the folder row \"Day 1\" is not in the Capture popover")
        return
    action = row.queryAction()
    names = [action.getName(index) for index in range(action.nActions)]
    if "ShowMenu" not in names:
        fail("the folder row \"Day 1\" has no show-menu action: %s" % names)
        return
    asked = time.monotonic()
    try:
        action.doAction(names.index("ShowMenu"))
    except GLib.GError as error:
        fail("the folder row's show-menu action got no answer: %s" % error)
    answered = time.monotonic() - asked
    if answered > 2:
        fail("the folder row's show-menu action was answered after %.1f s" % answered)
    app = find_application()
    menu = wait_for(lambda: next((node for node in children(app) if showing(node) and
                                  node.getRole() == pyatspi.ROLE_POPUP_MENU), None), 10)
    if menu is None:
        fail("the folder row's show-menu action opened no menu")
        return
    print("Day 1's menu (asked %.2f s): %s" % (answered, [item.name for item in children(menu)]))
    key(ESCAPE)
    if not wait_for(lambda: not showing(menu), 10):
        fail("Escape does not close the folder row's menu")


def check_picker_rows(window, inside):
    """The rows are list items of a list that holds them alone, so a reader gives each its
    place ("2 of 4"); the current value's reads checked."""
    rows = [node for node in inside if node.getRole() == pyatspi.ROLE_LIST_ITEM and
            node.name in ("100", "200", "400", "800")]
    checked = [row.name for row in rows if has_state(row, pyatspi.STATE_CHECKED)]
    if checked != ["100"]:
        fail("the ISO picker marks %s checked, not the current value 100" % checked)
    places = [(row.name, row.getIndexInParent(), row.parent.childCount,
               row.parent.getRoleName()) for row in rows]
    if places != [(value, index, 4, "list") for index, value in
                  enumerate(("100", "200", "400", "800"))]:
        fail("the ISO picker's rows are not placed n of 4 in a list: %s" % places)


# The session picker, the camera, a value cell, a capture mode, the capture folder's tile and
# the select filter's tile.
CAMERA_PICKER = "Aster K7 Active"
DESTRUCTIVE_COMMANDS = {"Clear assigned camera"}
OPENERS = ["Shoot", CAMERA_PICKER, "ISO", "Focus Bracket", "Capture", "Selects"]
POPOVER_CHECKS = {"ISO": check_picker_rows, "Capture": check_folder_rows}

if __name__ == "__main__":
    sys.exit(main())
