#!/usr/bin/python3
"""Watches the strip's status line through a shoot's outcomes while the Lock's live read polls
ten times a second: arms the Lock, saves the live settings, fires the scenario camera's shutter
at the locked settings and with its ISO drifted, and saves again while the Lock's warning shows.
Every 50 ms it reads over AT-SPI which message the line draws (the line's notification, shown
exactly while it draws a message) and prints how long each stayed. Each must stay at least its
life's lower bound however often the live read writes, and the warning must give way at once to
the next action's message.

Usage: status_hold_walk.py <scenario file>
"""

import os
import sys
import time

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import screen_reader_walk as reader  # noqa: E402

ARMED = "Lock armed from current camera settings"
SAVED = "Saved live settings to SET 1"
VERIFIED = "Lock verified on last capture"
WARNING = "Lock warning: last shot ISO 200 vs target 100"
SECOND_WARNING = "Lock warning: last shot ISO 400 vs target 100"
SAMPLE = 0.05


class Watch:
    """What the line draws, sampled every 50 ms, as runs of (text, start, end): the strip's
    status bar reads the message the line's own window beside the strip draws while it shows."""

    def __init__(self, app, status):
        self.app = app
        self.status = status
        self.runs = []

    def drawn(self):
        try:
            if any(reader.showing(window) and window.childCount == 0
                   for window in reader.children(self.app)):
                return reader.status_event(self.status.name)
        except GLib.GError:
            pass
        return None

    def sample_for(self, seconds, until=None):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            now = time.monotonic()
            text = self.drawn()
            if self.runs and self.runs[-1][0] == text:
                self.runs[-1][2] = now
            else:
                self.runs.append([text, now, now])
            if until is not None and until(text):
                return True
            time.sleep(SAMPLE)
        return False

    def longest(self, text):
        return max((end - start for shown, start, end in self.runs if shown == text), default=0)

    def first_seen(self, text):
        return next((start for shown, start, _ in self.runs if shown == text), None)


def main():
    scenario = sys.argv[1]
    app, strip = reader.lumora_and_strip()
    if strip is None:
        return 1
    announcements = [node for node in reader.every_node(strip)
                     if node.getRole() == pyatspi.ROLE_NOTIFICATION]
    # Each spoken message has a notification of its own, kept a while for a reader that is
    # behind; a few, never one per message since the start.
    if not announcements or len(announcements) > 8:
        print("FAILED: the strip holds %d status notifications" % len(announcements))
        return 1
    if not reader.camera_iso_arrives(strip, "100"):
        return 1
    statuses = reader.status_lines(strip)
    if len(statuses) != 1:
        print("FAILED: the strip holds %d status bars, not one" % len(statuses))
        return 1
    watch = Watch(app, statuses[0])
    controls = list(reader.walk(strip))
    lock = reader.named(controls, "Lock")[0]
    save = reader.named(controls, "Save")[0]

    reader.press(lock)
    watch.sample_for(7.5)
    reader.press(save)
    watch.sample_for(7.5)
    reader.fire_shutter(scenario, iso="100")
    watch.sample_for(8)
    reader.fire_shutter(scenario, iso="200")
    watch.sample_for(10.5)
    # A second drift, and the next action while its warning shows.
    reader.fire_shutter(scenario, iso="400")
    watch.sample_for(10, until=lambda text: text == SECOND_WARNING)
    watch.sample_for(1)
    # Found again: the strip may have made its Save anew since the first press.
    save = reader.named(list(reader.walk(strip)), "Save")[0]
    pressed = time.monotonic()
    reader.press(save)
    replaced = watch.sample_for(2, until=lambda text: text == SAVED)
    replaced_after = time.monotonic() - pressed

    failed = False
    for text, least in ((ARMED, 4), (SAVED, 4), (VERIFIED, 4), (WARNING, 8)):
        stayed = watch.longest(text)
        print("\"%s\" stayed on screen %.2f s" % (text, stayed))
        if stayed < least:
            print("FAILED: \"%s\" stayed %.2f s, less than %d s" % (text, stayed, least))
            failed = True
    print("The warning gave way to the next action's message %.2f s after the press"
          % replaced_after)
    if not replaced or replaced_after > 0.5:
        print("FAILED: the next action's message did not replace the warning at once")
        failed = True
    print("Drawn, in order: %s" % [(text, round(end - start, 2)) for text, start, end in watch.runs
                                   if text])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
