#!/usr/bin/python3
"""With the Lock armed and one capture verified, watches the strip's status line through a recall
of another Set and then of SET 1, an exposure bracket and the capture after it. Every 50 ms it
reads over AT-SPI which message the line draws and prints how long each stayed. The recall's and
the bracket's outcomes must each stay at least 4 s; no capture's verdict may come back without a
new capture; the bracket's own shots raise no Lock warning; the capture after it is checked.

Usage: recall_bracket_walk.py <scenario file>
"""

import os
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import screen_reader_walk as reader  # noqa: E402
from status_hold_walk import Watch  # noqa: E402

VERIFIED = "Lock verified on last capture"
APPLIED = "Applied SET 1"
COMPLETE = "Exposure bracket complete"
WARNING = "Lock warning: last shot ISO 800 vs target 200"


def open_window(app, strip):
    return next((window for window in reader.shown_windows(app)
                 if window.name != strip.name and window.getRole() in reader.WINDOW_ROLES), None)


def press_in_popover(app, strip, opener, name):
    """Presses `name` in the popover `opener` opens, opening it unless it is open."""
    window = open_window(app, strip) or reader.open_popover(app, strip, opener)
    if window is None:
        return False
    found = reader.wait_for(lambda: reader.named(list(reader.walk(window)), name), 10)
    if not found:
        return False
    reader.press(found[0])
    return True


def main():
    scenario = sys.argv[1]
    app, strip = reader.lumora_and_strip()
    if strip is None:
        return 1
    # ISO 200 and a body with room on both sides of every value, for the bracket's steps.
    reader.edit_camera(scenario, iso="200",
                       availableISO=["25", "50", "100", "200", "400", "800", "1600", "3200"],
                       availableShutterSpeeds=["1/8", "1/15", "1/30", "1/60", "1/125", "1/250",
                                               "1/500", "1/1000", "1/2000"],
                       availableApertures=["2", "2.8", "4", "5.6", "8", "11", "16", "22", "32"])
    if not reader.camera_iso_arrives(strip, "200"):
        return 1
    statuses = reader.status_lines(strip)
    watch = Watch(app, statuses[0])
    controls = list(reader.walk(strip))
    set_opener = reader.named(controls, "Shoot")[0]

    reader.press(reader.named(controls, "Lock")[0])
    watch.sample_for(1)
    reader.press(reader.named(list(reader.walk(strip)), "Save")[0])
    watch.sample_for(1)
    reader.fire_shutter(scenario, iso="200")
    if not watch.sample_for(10, until=lambda text: text == VERIFIED):
        print("FAILED: the capture on the Lock's values was never verified")
        return 1
    watch.sample_for(1)

    # A second Set on values of its own, then back to SET 1.
    verified_until = time.monotonic()
    if not press_in_popover(app, strip, set_opener, "Add one set"):
        print("FAILED: no Add one set in the Set popover")
        return 1
    watch.sample_for(1.5)
    reader.edit_camera(scenario, iso="400")
    watch.sample_for(1.5)
    reader.press(reader.named(list(reader.walk(strip)), "Save")[0])
    watch.sample_for(1.5)
    if not press_in_popover(app, strip, set_opener, "SET 1"):
        print("FAILED: no SET 1 in the Set popover")
        return 1
    watch.sample_for(8)

    # An exposure bracket under the armed Lock, then a shot off the Lock's values.
    opener = reader.named(list(reader.walk(strip)), "Exposure Bracket")[0]
    bracket_started = time.monotonic()
    if not press_in_popover(app, strip, opener, "Start"):
        print("FAILED: no Start in the Exposure Bracket popover")
        return 1
    if not watch.sample_for(60, until=lambda text: bool(text) and text.startswith(COMPLETE)):
        print("FAILED: the bracket never reported its completion; drawn: %s"
              % [text for text, _, _ in watch.runs if text])
        return 1
    watch.sample_for(7)
    reader.key(0xff1b)  # Escape closes the popover
    watch.sample_for(1)
    after_bracket = time.monotonic()
    # A value the scenario file does not hold yet, so the body takes it for this shot.
    reader.fire_shutter(scenario, iso="800")
    checked = watch.sample_for(10, until=lambda text: text == WARNING)

    failed = False
    returned = [text for text, start, end in watch.runs
                if text == VERIFIED and end >= verified_until and start < after_bracket]
    print("Verdicts shown again without a new capture: %s" % returned)
    if returned:
        print("FAILED: an old capture's verdict came back")
        failed = True
    completion = next((text for text, _, _ in watch.runs if text and text.startswith(COMPLETE)),
                      COMPLETE)
    for text in (APPLIED, completion):
        stayed = watch.longest(text)
        print("\"%s\" stayed on screen %.2f s" % (text, stayed))
        if stayed < 4:
            print("FAILED: \"%s\" stayed %.2f s, less than 4 s" % (text, stayed))
            failed = True
    warned = [text for text, start, end in watch.runs
              if text and text.startswith("Lock warning") and bracket_started <= end
              and start < after_bracket]
    print("Lock warnings during and after the bracket, before the next shot: %s" % warned)
    if warned:
        print("FAILED: the bracket's own shots raised a Lock warning")
        failed = True
    print("The shot after the bracket was checked: %s" % checked)
    if not checked:
        print("FAILED: the shot after the bracket raised no warning")
        failed = True
    print("Drawn, in order: %s" % [(text, round(end - start, 2)) for text, start, end in watch.runs
                                   if text])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
