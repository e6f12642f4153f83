#!/usr/bin/python3
"""Drives the strip over AT-SPI while the disk of Lumora's data folder is full: Save, the Lock,
Add one set and a theme change each say on the status line why nothing was saved, for at least
four seconds and without their success text, and leave every file as it was; with the Lock
armed, a capture on the full disk has the strip say the Lock cannot check captures. With room
again, a Save and an Add one set succeed, and the walk writes down what the strip showed as
saved; after a restart (`--after-restart`) the strip shows all of it again.

Usage: full_disk_walk.py <scenario file> <data folder> <shown file>
       full_disk_walk.py --after-restart <shown file>
"""

import errno
import hashlib
import json
import os
import sys
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import screen_reader_walk as reader  # noqa: E402

FILLER = ".filler"
HOLD = 4


def fill(data):
    """Writes one file until the disk refuses another byte."""
    with open(os.path.join(data, FILLER), "wb", buffering=0) as file:
        for size in (1 << 20, 4096, 1):
            block = b"\0" * size
            try:
                while True:
                    file.write(block)
            except OSError as error:
                if error.errno != errno.ENOSPC:
                    raise


def free(data):
    os.remove(os.path.join(data, FILLER))


def files_of(data):
    files = {}
    for folder, _, names in os.walk(data):
        for name in names:
            path = os.path.join(folder, name)
            if name.startswith(FILLER) or not os.path.isfile(path):
                continue
            with open(path, "rb") as file:
                files[os.path.relpath(path, data)] = hashlib.sha256(file.read()).hexdigest()
    return files


CONTROL_KEYCODE = 37  # Control_L in the virtual display's keymap
COMMA_KEYCODE = 59
ESCAPE = 0xff1b


def open_preferences(app, strip):
    """Opens the preferences window with Ctrl+, from the strip; gives it, or none."""
    reader.focus_on(strip, "Save")
    for keycode, kind in ((CONTROL_KEYCODE, pyatspi.KEY_PRESS),
                          (COMMA_KEYCODE, pyatspi.KEY_PRESSRELEASE),
                          (CONTROL_KEYCODE, pyatspi.KEY_RELEASE)):
        pyatspi.Registry.generateKeyboardEvent(keycode, None, kind)
    return reader.wait_for(lambda: next((window for window in reader.shown_windows(app)
                                         if window.name == "Lumora Preferences"), None), 10)


def close_preferences(app):
    pyatspi.Registry.generateKeyboardEvent(ESCAPE, None, pyatspi.KEY_SYM)
    return reader.wait_for(lambda: not any(window.name == "Lumora Preferences"
                                           for window in reader.shown_windows(app)), 10)


def theme_row(preferences):
    """The Theme Color row, on the Appearance section."""
    section = reader.wait_for(lambda: [node for node in reader.named(
        list(reader.walk(preferences)), "Appearance") if node.getRole() == pyatspi.ROLE_PAGE_TAB],
                              10)
    if not section:
        return None
    if not reader.has_state(section[0], pyatspi.STATE_SELECTED):
        reader.press(section[0])
    found = reader.wait_for(lambda: reader.named(list(reader.walk(preferences)), "Theme Color"),
                            10)
    return found[0] if found else None


def set_count(app, strip):
    """The Sets the Set popover lists, and the popover, left open; none when it does not open."""
    popover = reader.open_popover(app, strip, reader.named(list(reader.walk(strip)), "Shoot")[0])
    if popover is None:
        return None, None
    time.sleep(0.5)  # what the popover shows settles
    return len([n for n in reader.walk(popover) if n.name.startswith("SET ")]), popover


def add_one_set(app, strip, line, asked):
    """Adds SET 2 from the Set popover and closes it: the Sets it listed before, or none (with
    the failure printed, `asked` naming the step) when the popover or the add fails."""
    count, popover = set_count(app, strip)
    if popover is None:
        print("FAILED: the Set popover does not open")
        return None
    reader.press(reader.named(list(reader.walk(popover)), "Add one set")[0])
    if not line.wait("Added SET 2", 20):
        print("FAILED: %s reads \"%s\"" % (asked, line.text()))
        return None
    reader.close_popover(app, popover, "Shoot")
    return count


def saved_iso(strip):
    """What the ISO cell says is saved for the selected Set ("Saved: 400.")."""
    iso = reader.named(list(reader.walk(strip)), "ISO")
    if not iso:
        return None
    description = iso[0].description
    if not description.startswith("Saved: "):
        return None
    return description[len("Saved: "):].split(".")[0]


class Line:
    """The status line and every text it announced."""

    def __init__(self, node):
        self.node = node
        self.announced = []
        pyatspi.Registry.registerEventListener(self.heard, "object:property-change:accessible-name")

    def heard(self, event):
        try:
            if event.source.getRole() == pyatspi.ROLE_STATUS_BAR:
                self.announced.append(reader.status_event(event.source.name))
        except GLib.GError:
            pass

    def text(self):
        """What the line says happened; the camera's routine reading follows it."""
        try:
            return reader.status_event(self.node.name)
        except GLib.GError:
            return None

    def wait(self, wanted, seconds):
        """Spins the event loop until the line reads `wanted` or the time is up."""
        deadline = time.monotonic() + seconds
        loop = GLib.MainLoop()
        found = []

        def look():
            if self.text() == wanted:
                found.append(True)
            if found or time.monotonic() > deadline:
                loop.quit()
                return False
            return True

        GLib.timeout_add(20, look)
        loop.run()
        return bool(found)

    def holds(self, wanted, seconds):
        """Whether the line still reads `wanted` after the given seconds, never leaving it."""
        deadline = time.monotonic() + seconds
        loop = GLib.MainLoop()
        left = []

        def look():
            if self.text() != wanted:
                left.append(self.text())
            if left or time.monotonic() > deadline:
                loop.quit()
                return False
            return True

        GLib.timeout_add(50, look)
        loop.run()
        return not left


def main():
    if sys.argv[1] == "--after-restart":
        return after_restart(sys.argv[2])
    scenario, data, shown_file = sys.argv[1], sys.argv[2], sys.argv[3]
    app, strip = reader.lumora_and_strip()
    if strip is None:
        return 1
    line = reader.the_status_line(strip)
    if line is None:
        return 1
    line = Line(line)
    if not reader.camera_iso_arrives(strip, "100"):
        return 1
    controls = list(reader.walk(strip))
    save = reader.named(controls, "Save")[0]
    lock = reader.named(controls, "Lock")[0]

    before = files_of(data)
    fill(data)
    for name, button, failure, success in (
        ("Save", save, "Couldn't save SET 1: the disk is full", "Saved live settings to SET 1"),
        ("Lock", lock, "Couldn't save the Lock for SET 1: the disk is full",
         "Lock armed from current camera settings"),
    ):
        reader.press(button)
        if not line.wait(failure, 20):
            print("FAILED: %s on the full disk never read \"%s\" (the line reads \"%s\")"
                  % (name, failure, line.text()))
            return 1
        if not line.holds(failure, HOLD):
            print("FAILED: \"%s\" did not stay %d s (the line reads \"%s\")"
                  % (failure, HOLD, line.text()))
            return 1
        if success in line.announced:
            print("FAILED: %s on the full disk announced \"%s\"" % (name, success))
            return 1
        print("%s on the full disk read \"%s\" for %d s" % (name, failure, HOLD))
    if reader.has_state(lock, pyatspi.STATE_CHECKED):
        print("FAILED: the Lock reads armed though its switch could not be saved")
        return 1
    # Add one set, from the Set popover.
    popover = reader.open_popover(app, strip, reader.named(controls, "Shoot")[0])
    if popover is None:
        print("FAILED: the Set popover does not open")
        return 1
    add = reader.wait_for(lambda: reader.named(list(reader.walk(popover)), "Add one set"), 10)
    if not add:
        print("FAILED: the Set popover holds no \"Add one set\"")
        return 1
    rows_before = len([n for n in reader.walk(popover) if n.name.startswith("SET ")])
    reader.press(add[0])
    failure = "Couldn't save the new SET 2: the disk is full"
    if not line.wait(failure, 20) or not line.holds(failure, HOLD):
        print("FAILED: Add one set on the full disk did not read \"%s\" for %d s (it reads \"%s\")"
              % (failure, HOLD, line.text()))
        return 1
    if "Added SET 2" in line.announced:
        print("FAILED: Add one set on the full disk announced \"Added SET 2\"")
        return 1
    rows_after = len([n for n in reader.walk(popover) if n.name.startswith("SET ")])
    if rows_after != rows_before:
        print("FAILED: the popover shows %d Sets after the refused add, not %d"
              % (rows_after, rows_before))
        return 1
    print("Add one set on the full disk read \"%s\" for %d s" % (failure, HOLD))
    reader.close_popover(app, popover, "Shoot")

    # A theme change, from the preferences window.
    preferences = open_preferences(app, strip)
    if preferences is None:
        print("FAILED: Ctrl+, opens no preferences window")
        return 1
    row = theme_row(preferences)
    if row is None:
        print("FAILED: the preferences window holds no \"Theme Color\"")
        return 1
    theme_before = reader.text_of(row)
    reader.press(row)
    green = reader.wait_for(lambda: [n for n in reader.named(list(reader.walk(preferences)),
                                                              "Green")
                                     if n is not row], 10)
    if not green:
        print("FAILED: the theme list holds no \"Green\"")
        return 1
    reader.press(green[0])
    failure = "Couldn't save the theme color: the disk is full"
    if not line.wait(failure, 20) or not line.holds(failure, HOLD):
        print("FAILED: the theme change on the full disk did not read \"%s\" for %d s "
              "(it reads \"%s\")" % (failure, HOLD, line.text()))
        return 1
    if any(text.startswith("Theme color: ") for text in line.announced):
        print("FAILED: the theme change on the full disk announced its success")
        return 1
    if reader.text_of(row) != theme_before:
        print("FAILED: the theme reads \"%s\" though \"%s\" is saved"
              % (reader.text_of(row), theme_before))
        return 1
    print("The theme change on the full disk read \"%s\" for %d s" % (failure, HOLD))
    if not close_preferences(app):
        print("FAILED: Escape does not close the preferences window")
        return 1

    after = files_of(data)
    if after != before:
        changed = sorted(set(before.items()) ^ set(after.items()))
        print("FAILED: files changed on the full disk: %s" % changed)
        return 1
    print("All %d files stayed byte-identical" % len(after))

    # Room again: the Lock arms; then the disk fills under it and a shot at the wrong ISO
    # cannot leave its report.
    free(data)
    reader.press(lock)
    if not reader.wait_for(lambda: reader.has_state(lock, pyatspi.STATE_CHECKED), 20):
        print("FAILED: the Lock does not read checked once the disk has room")
        return 1
    fill(data)
    reader.fire_shutter(scenario, iso="200")
    blind = "Lock can't check captures: the disk holding Lumora's data is full"
    if not line.wait(blind, 20):
        print("FAILED: the strip never read \"%s\" (the line reads \"%s\")" % (blind, line.text()))
        return 1
    print("The armed Lock on the full disk read \"%s\"" % blind)
    free(data)

    # Room again: the Lock goes off, SET 1 takes the camera's ISO 400, and one set is added.
    reader.press(lock)
    if not reader.wait_for(lambda: not reader.has_state(lock, pyatspi.STATE_CHECKED), 20):
        print("FAILED: the Lock does not go off once the disk has room")
        return 1
    reader.edit_camera(scenario, iso="400")
    if not reader.camera_iso_arrives(strip, "400"):
        return 1
    reader.press(save)
    if not line.wait("Saved live settings to SET 1", 20):
        print("FAILED: Save with room reads \"%s\"" % line.text())
        return 1
    count = add_one_set(app, strip, line, "Add one set with room")
    if count is None:
        return 1
    preferences = open_preferences(app, strip)
    theme = reader.text_of(theme_row(preferences)) if preferences else None
    close_preferences(app)
    shown = {"sets": count + 1, "iso": "400", "theme": theme}
    with open(shown_file, "w") as file:
        json.dump(shown, file)
    print("With room again the strip shows as saved: %d Sets, SET 1 at ISO %s, theme %s"
          % (shown["sets"], shown["iso"], shown["theme"]))
    return 0


def after_restart(shown_file):
    """The strip after a restart on the same data folder shows what it showed as saved."""
    with open(shown_file) as file:
        shown = json.load(file)
    app, strip = reader.lumora_and_strip()
    if strip is None:
        return 1
    count, popover = set_count(app, strip)
    if popover is None:
        print("FAILED: the Set popover does not open after the restart")
        return 1
    if count != shown["sets"]:
        print("FAILED: after the restart the strip lists %d Sets, not %d" % (count, shown["sets"]))
        return 1
    first = reader.named(list(reader.walk(popover)), "SET 1")
    if not first:
        print("FAILED: after the restart the Set popover holds no \"SET 1\"")
        return 1
    reader.press(first[0])
    reader.close_popover(app, popover, "Shoot")
    if not reader.wait_for(lambda: saved_iso(strip) == shown["iso"], 20):
        print("FAILED: after the restart SET 1's saved ISO reads %s, not %s"
              % (saved_iso(strip), shown["iso"]))
        return 1
    preferences = open_preferences(app, strip)
    theme = reader.text_of(theme_row(preferences)) if preferences else None
    close_preferences(app)
    if theme != shown["theme"]:
        print("FAILED: after the restart the theme reads %s, not %s" % (theme, shown["theme"]))
        return 1
    print("After the restart the strip shows again: %d Sets, SET 1 at ISO %s, theme %s"
          % (count, shown["iso"], theme))
    return 0


if __name__ == "__main__":
    sys.exit(main())
