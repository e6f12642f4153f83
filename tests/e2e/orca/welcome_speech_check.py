#!/usr/bin/python3
"""What Orca says of the welcome guide on a first start, read page by page: the guide opens on
its first page, Space on Next moves on seven times, and Space on Back goes back once. Each page
shown must be heard (its heading), and the last page's Next, renamed "Start Lumora", said so;
the guide's window is announced once as it opens (under a window manager too). Runs under
run-orca-check --welcome (with --window-manager for the window manager's case):

    tests/e2e/orca/run-orca-check --welcome build/src/app/qt/lumora . \\
        tests/e2e/orca/welcome_speech_check.py
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from orca_speech import OrcaSpeech, press_keys  # noqa: E402
from strip_speech_check import settle, texts  # noqa: E402

# The guide's page headings, in order.
HEADINGS = ["Welcome to Lumora", "Save the setup. Lock the intent.",
            "Switch Sets. Recall your setup.", "Repeatable tools for demanding sets.",
            "Keep every light setting within reach.", "Know what arrived and what is missing.",
            "Put the right controls in the right hands.", "Nothing left to allow."]


def heard_heading(said, heading):
    return any(heading.rstrip(".") in text for text in said)


def main():
    speech = OrcaSpeech()
    failures = []
    opened = speech.wait_for(lambda text: "Welcome to Lumora" in text, 30)
    if opened is None:
        print("FAILED: Orca never speaks of the welcome guide")
        return 1
    settle(speech, quiet=1.5, longest=10)
    heard = 0
    said = texts(speech.said())
    print("The guide opens saying %s" % said)
    # The window's own title says "Welcome to Lumora" too: the page is heard by its text.
    if any("Welcome to Lumora" in text and "Capture One" in text for text in said):
        heard += 1
    else:
        failures.append("the first page is not read as the guide opens: %s" % said)
    announced = [text for text in said if text.strip() == "Welcome to Lumora frame."]
    print("The guide's window is announced %d times as it opens" % len(announced))
    if len(announced) != 1:
        failures.append("the guide's window is announced %d times" % len(announced))
    for index in range(1, len(HEADINGS)):
        start = speech.mark()
        press_keys("space")
        speech.wait_for(lambda text: HEADINGS[index].rstrip(".") in text, 6, since=start)
        settle(speech, quiet=1.0)
        said = texts(speech.said(start))
        print("Next to page %d says %s" % (index + 1, said))
        if heard_heading(said, HEADINGS[index]):
            heard += 1
        else:
            failures.append("page %d is not heard: %s" % (index + 1, said))
        if index == len(HEADINGS) - 1 and not any("Start Lumora" in text for text in said):
            failures.append("the rename of Next to Start Lumora is not said: %s" % said)
    start = speech.mark()
    press_keys("shift+Tab")
    settle(speech)
    press_keys("space")
    speech.wait_for(lambda text: HEADINGS[-2].rstrip(".") in text, 6, since=start)
    settle(speech, quiet=1.0)
    said = texts(speech.said(start))
    print("Back from the last page says %s" % said)
    if not heard_heading(said, HEADINGS[-2]):
        failures.append("Back to page %d is not heard: %s" % (len(HEADINGS) - 1, said))
    print("The guide's text was spoken on %d of %d pages" % (heard, len(HEADINGS)))
    for failure in failures:
        print("FAILED: " + failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
