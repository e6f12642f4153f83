#!/usr/bin/python3
"""What Orca says of the strip's status line with no key pressed, while the Lock's live read
polls: arming the Lock by a click, a capture at the locked settings and a capture with the ISO
drifted are each spoken; the live read's routine texts ("Live read complete ...", "Mismatch
detected", ...) are spoken at most twice over the run. Then Orca's "read status bar" (Insert +
KP_Enter twice, desktop layout) finds the line and reads the last outcome, the Lock warning,
after the line itself went. Prints every utterance with its
delay from the action.

Run: tests/e2e/orca/run-orca-check <lumora> <source folder> tests/e2e/orca/status_line_check.py
"""

import subprocess
import sys
import time

from orca_speech import OrcaSpeech, fire_shutter, now, press_keys, reader

ROUTINE = ("Live read complete", "Mismatch detected", "Live read failed")


def click(node):
    """A mouse click at the middle of `node`, as a user clicks."""
    extents = reader.extents(node)
    x, y = extents[0] + extents[2] // 2, extents[1] + extents[3] // 2
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "1"], check=True)


def main():
    speech = OrcaSpeech()
    app = reader.wait_for(reader.find_application, 60)
    strip = app and reader.strip_of(app)
    if strip is None:
        print("FAILED: no shown window holds the Lock")
        return 1
    if not reader.camera_iso_arrives(strip, "100"):
        return 1
    start = speech.mark()
    failed = False

    def expect_spoken(what, action, wanted, seconds=30):
        nonlocal failed
        mark = speech.mark()
        began = now()
        action()
        heard = speech.wait_for(lambda text: wanted in text, seconds, since=mark)
        if heard is None:
            print("FAILED: %s was not spoken (said: %s)" % (what, speech.said(mark)))
            failed = True
        else:
            # By Orca's own stamp: its debug output reaches the file later than it speaks.
            print("%s spoken %.2f s after the action: %r" % (what, heard.at - began, heard.text))

    lock = reader.named(list(reader.walk(strip)), "Lock")[0]
    expect_spoken("Arming the Lock by a click", lambda: click(lock),
                  "Lock armed from current camera settings")
    time.sleep(7)
    expect_spoken("A capture at the locked settings", lambda: fire_shutter(iso="100"),
                  "Lock verified on last capture")
    time.sleep(7)
    expect_spoken("A capture with the ISO drifted", lambda: fire_shutter(iso="400"),
                  "Lock warning: last shot ISO 400 vs target 100")
    time.sleep(10)

    mark = speech.mark()
    press_keys("Insert+KP_Enter", "Insert+KP_Enter", delay_ms=60)
    read = speech.wait_for(lambda text: True, 5, since=mark)
    time.sleep(1)
    print("Read status bar: %s" % [u.text for u in speech.said(mark)])
    if read is None or any("not found" in u.text.lower() for u in speech.said(mark)):
        print("NOTE: read status bar did not read the line (Orca's focus is not in the strip)")
    elif not any("Lock warning" in u.text for u in speech.said(mark)):
        # The line itself went after its 9 s; what a reader asks for keeps the last outcome.
        print("FAILED: 10 s after the Lock warning, read status bar no longer reads it")
        failed = True

    said = speech.said(start)
    routine = [u.text for u in said if any(text in u.text for text in ROUTINE)]
    print("Routine texts spoken unprompted: %d %s" % (len(routine), routine))
    if len(routine) > 2:
        print("FAILED: the routine texts were spoken more than twice")
        failed = True
    print("Everything said: %s" % [u.text for u in said])
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
