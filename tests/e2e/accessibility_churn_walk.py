#!/usr/bin/python3
"""A screen reader's client reads the whole tree without pause while the strip changes under it:
readers of their own (children, names, roles, states, descriptions, relations, text, actions,
extents) walk Lumora's tree from the desktop down, over and over, while this walk switches every
tab row's pages, opens and closes the popovers and panels of the strip (or the sidebar), the light
table (closed with Escape and with a click outside), the preferences window, adds and removes
light groups, and adds and removes captures, so the folder rows come and go. Lumora must live
through all of it, and a build with the address and undefined-behaviour sanitizers must report
nothing (its reports go to Lumora's log, which the walk reads at the end).

Usage: accessibility_churn_walk.py [--rounds N] [--readers N] [--sidebar]
       accessibility_churn_walk.py --read <count file>   (one reader, until it is stopped)
"""

import glob
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from screen_reader_walk import (CAMERA_PICKER, ESCAPE, SESSION_TABS, UTILITY_TABS,
                                find_application, key, lumora_and_strip, named, press,
                                shown_windows, wait_for, walk)

CONTROL_KEYCODE = 37
COMMA_KEYCODE = 59
# The tab rows' pages of the strip, and the sidebar's buttons that show its panels.
PAGES = UTILITY_TABS + SESSION_TABS + ["Capture Mode", "Light", "Scripter", "Adjust", "Folder",
                                       "Compare", "References"]
LIGHT_PAGES = ("LIGHT TABLE", "Light")
# The popovers a user opens in the strip and the sidebar, by their openers' names.
OPENERS = ["Shoot", "Notes", CAMERA_PICKER, "ISO", "Shutter", "Aperture", "Focus Bracket",
           "Exposure Bracket", "Plates", "Capture", "Selects"]
# What a sanitized build writes when it finds a fault.
SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "ERROR: LeakSanitizer",
                   "AddressSanitizer:DEADLYSIGNAL")


def point_query(node):
    """What a reader finds under the pointer in the middle of `node`."""
    component = node.queryComponent()
    box = component.getExtents(pyatspi.DESKTOP_COORDS)
    component.getAccessibleAtPoint(box.x + box.width // 2, box.y + box.height // 2,
                                   pyatspi.DESKTOP_COORDS)


def read_everything(node, depth=0):
    """Reads all a reader asks of `node` and its subtree; what goes while it is read is left."""
    if depth > 60:
        return
    try:
        node.name, node.description, node.getRole(), node.getState(), node.getIndexInParent()
        node.getRelationSet()
        node.parent  # noqa: B018
        node.getAttributes(), node.getLocalizedRoleName()
        for query in (lambda: node.queryText().getText(0, -1),
                      lambda: node.queryText().caretOffset,
                      lambda: node.queryText().getNSelections(),
                      # As a reader reads by word and by line.
                      lambda: node.queryText().getTextAtOffset(
                          0, pyatspi.TEXT_BOUNDARY_WORD_START),
                      lambda: node.queryText().getTextAtOffset(
                          0, pyatspi.TEXT_BOUNDARY_LINE_START),
                      lambda: [node.queryAction().getName(index)
                               for index in range(node.queryAction().nActions)],
                      lambda: node.queryValue().currentValue,
                      lambda: node.querySelection().nSelectedChildren,
                      lambda: node.queryTable().nRows,
                      lambda: node.queryImage().imageDescription,
                      lambda: point_query(node)):
            try:
                query()
            except NotImplementedError:
                pass
        count = node.childCount
    except (GLib.GError, LookupError, AttributeError):
        return
    for index in range(count):
        try:
            child = node[index]
        except (GLib.GError, LookupError, IndexError):
            continue
        if child is not None:
            read_everything(child, depth + 1)


def reader(count_file):
    walks = 0
    while True:
        app = find_application()
        if app is not None:
            read_everything(app)
        walks += 1
        with open(count_file + ".next", "w") as file:
            file.write(str(walks))
        os.replace(count_file + ".next", count_file)


def alive(pid):
    try:
        with open("/proc/%d/stat" % pid) as file:
            return file.read().split()[2] not in ("Z", "X")
    except OSError:
        return False


def press_named(root, name):
    found = wait_for(lambda: named(list(walk(root)), name), 5)
    if not found:
        return False
    try:
        press(found[0])
    except (AssertionError, GLib.GError, NotImplementedError):
        return False
    return True


def other_window(app, strip):
    return wait_for(lambda: next((window for window in shown_windows(app)
                                  if window.name != strip.name and window.childCount > 0), None),
                    5)


def closed(app, window):
    return wait_for(lambda: not any(shown.name == window.name for shown in shown_windows(app)),
                    5)


def click_at(x, y):
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=False)


def click_outside():
    """A click on the desktop's far corner, away from the strip, the sidebar and their popovers."""
    size = subprocess.run(["xdotool", "getdisplaygeometry"], capture_output=True, text=True,
                          check=False).stdout.split()
    width, height = (int(size[0]), int(size[1])) if len(size) == 2 else (1920, 1080)
    click_at(width - 10, height - 10)


def light_table_opener(strip):
    return next((node for node in walk(strip) if node.name in (
        "Open Light Table", "Light Settings Table") or " groups" in node.name), None)


def churn_light_table(app, strip, page, outside):
    """Opens the light table from its opener (the sidebar's Light header opens it once its
    section shows), adds two light groups, removes one and closes it."""
    opener = wait_for(lambda: light_table_opener(strip), 2)
    if opener is None:
        opener = next(iter(named(list(walk(strip)), page)), None)
    if opener is None:
        return 0
    press(opener)
    window = other_window(app, strip)
    if window is None:
        return 0
    for _ in range(2):
        press_named(window, "Add the next light group")
    removers = [node for node in walk(window) if node.description == "Remove this light group"
                or node.name == "Remove this light group"]
    if removers:
        box = removers[-1].queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        click_at(box.x + box.width // 2, box.y + box.height // 2)
    if outside:
        click_outside()
    else:
        key(ESCAPE)
    closed(app, window)
    return 1


def churn_popovers(app, strip):
    opened = 0
    shown = {node.name for node in walk(strip)}
    for name in (opener for opener in OPENERS if opener in shown):
        if not press_named(strip, name):
            continue
        window = other_window(app, strip)
        if window is not None:
            opened += 1
            key(ESCAPE)
            closed(app, window)
    return opened


def churn_preferences(app):
    for keycode, kind in ((CONTROL_KEYCODE, pyatspi.KEY_PRESS),
                          (COMMA_KEYCODE, pyatspi.KEY_PRESSRELEASE),
                          (CONTROL_KEYCODE, pyatspi.KEY_RELEASE)):
        pyatspi.Registry.generateKeyboardEvent(keycode, None, kind)
    window = wait_for(lambda: next((window for window in shown_windows(app)
                                    if "Preferences" in window.name), None), 8)
    if window is None:
        return 0
    time.sleep(0.3)
    key(ESCAPE)
    wait_for(lambda: not any("Preferences" in shown.name for shown in shown_windows(app)), 8)
    return 1


def churn_captures(round_index):
    """Captures come and go in the session's folder, so its rows do too."""
    folder = os.path.join("Shoot", "Capture", "Day 1")
    if not os.path.isdir(folder):
        return
    for index in range(3):
        with open(os.path.join(folder, "B_%02d%02d.IIQ" % (round_index, index)), "w") as file:
            file.write("raw")
    for old in sorted(glob.glob(os.path.join(folder, "B_*.IIQ")))[:-3]:
        os.remove(old)


def answers(strip):
    """Whether Lumora still answers a reader's request, and in time."""
    try:
        return strip.name is not None and strip.childCount > 0
    except GLib.GError:
        return False


def sanitizer_reports():
    try:
        with open("lumora.log", encoding="utf-8", errors="replace") as log:
            return [line.rstrip() for line in log if any(mark in line for mark in SANITIZER_MARKS)]
    except OSError:
        return []


def main():
    if sys.argv[1:2] == ["--read"]:
        reader(sys.argv[2])
        return 0
    rounds = int(sys.argv[sys.argv.index("--rounds") + 1]) if "--rounds" in sys.argv else 3
    readers = int(sys.argv[sys.argv.index("--readers") + 1]) if "--readers" in sys.argv else 2
    pid = int(os.environ["LUMORA_PID"])
    app, strip = lumora_and_strip()
    if strip is None:
        return 1
    counts = [os.path.abspath("reader-%d.count" % index) for index in range(readers)]
    started = [subprocess.Popen([sys.executable, os.path.abspath(__file__), "--read", count])
               for count in counts]
    done = {"pages": 0, "light tables": 0, "popovers": 0, "preferences": 0}
    try:
        for round_index in range(rounds):
            shown = {node.name for node in walk(strip)}
            for tab in (page for page in PAGES if page in shown):
                if press_named(strip, tab):
                    done["pages"] += 1
                if tab in LIGHT_PAGES:
                    for outside in (False, True):
                        done["light tables"] += churn_light_table(app, strip, tab, outside)
                churn_captures(round_index)
                if not alive(pid):
                    break
            done["popovers"] += churn_popovers(app, strip)
            done["preferences"] += churn_preferences(app)
            if not alive(pid):
                break
    finally:
        for process in started:
            process.kill()
    walks = []
    for count in counts:
        try:
            with open(count) as file:
                walks.append(int(file.read()))
        except (OSError, ValueError):
            walks.append(0)
    print("Churned %s; the readers walked the whole tree %s times" % (done, walks))
    status = 0
    if not alive(pid):
        print("FAILED: Lumora ended while the tree was read")
        status = 1
    elif not answers(strip):
        print("FAILED: Lumora no longer answers a reader")
        status = 1
    elif not all(walks):
        print("FAILED: a reader never finished a walk of the tree")
        status = 1
    if done["light tables"] == 0 or done["popovers"] == 0 or done["pages"] == 0:
        print("FAILED: the walk opened nothing to churn (%s)" % done)
        status = 1
    time.sleep(0.5)
    reports = sanitizer_reports()
    if reports:
        print("FAILED: %d sanitizer reports, the first: %s" % (len(reports), reports[0]))
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
