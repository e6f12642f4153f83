#!/usr/bin/python3
"""Drives the strip over AT-SPI while the disk of Lumora's data folder is full: Save and the Lock
each say on the status line why nothing was saved, for at least four seconds and without their
success text, and leave every file as it was; with the Lock armed, a capture on the full disk
has the strip say the Lock cannot check captures.

Usage: full_disk_walk.py <scenario file> <data folder>
"""

import errno
import hashlib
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
    scenario, data = sys.argv[1], sys.argv[2]
    app, strip = reader.lumora_and_strip()
    if strip is None:
        return 1
    lines = reader.status_lines(strip)
    if len(lines) != 1:
        print("FAILED: the strip holds %d status lines, not one" % len(lines))
        return 1
    line = Line(lines[0])
    iso = reader.wait_for(lambda: reader.named(list(reader.walk(strip)), "ISO"), 20)
    if not iso or not reader.wait_for(lambda: reader.text_of(iso[0]) == "100", 20):
        print("FAILED: the scenario camera's ISO 100 never arrived")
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
    return 0


if __name__ == "__main__":
    sys.exit(main())
