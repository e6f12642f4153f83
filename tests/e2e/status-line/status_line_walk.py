#!/usr/bin/python3
"""Reads the strip's status line as a screen reader on Linux does, over AT-SPI: arms the Lock,
drifts the scenario camera's ISO and fires its shutter by rewriting the scenario file, and waits
for the Lock's warning on the status line. A reader hears the status line through its name
changes; the walk listens to them and also reads the line's name as it stands, and prints every
text the line announced.

Usage: status_line_walk.py <scenario file>
"""

import os
import sys
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import screen_reader_walk as reader  # noqa: E402

WARNING = "Lock warning: last shot ISO 200 vs target 100"


def main():
    scenario = sys.argv[1]
    app, strip = reader.lumora_and_strip()
    if strip is None:
        return 1
    line = reader.the_status_line(strip)
    if line is None:
        return 1
    # The Lock takes the camera's values as its target once they have arrived.
    if not reader.camera_iso_arrives(strip, "100"):
        return 1

    announced = []

    def heard(event):
        try:
            if event.source.getRole() == pyatspi.ROLE_STATUS_BAR:
                announced.append(reader.status_event(event.source.name))
        except GLib.GError:
            pass

    pyatspi.Registry.registerEventListener(heard, "object:property-change:accessible-name")
    lock = reader.named(list(reader.walk(strip)), "Lock")[0]
    reader.press(lock)
    if not reader.wait_for(lambda: reader.has_state(lock, pyatspi.STATE_CHECKED), 20):
        print("FAILED: the Lock does not read checked once armed")
        return 1
    reader.fire_shutter(scenario, iso="200")

    deadline = time.monotonic() + 30
    loop = GLib.MainLoop()

    def look():
        try:
            if reader.status_event(line.name) == WARNING and WARNING not in announced:
                announced.append(WARNING)
        except GLib.GError:
            pass
        if WARNING in announced or time.monotonic() > deadline:
            loop.quit()
            return False
        return True

    GLib.timeout_add(20, look)
    loop.run()
    pyatspi.Registry.deregisterEventListener(heard, "object:property-change:accessible-name")
    print("The status line announced: %s" % announced)
    if WARNING not in announced:
        print("FAILED: the strip's status line never read \"%s\"" % WARNING)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
