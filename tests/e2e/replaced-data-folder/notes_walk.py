#!/usr/bin/python3
"""Types the current Set's notes in the running Lumora's strip over AT-SPI: opens Notes, puts
the text in "Additional notes" and closes the popover again.

Usage: notes_walk.py <text>
"""

import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import screen_reader_walk as reader  # noqa: E402

ESCAPE = 0xff1b


def main():
    text = sys.argv[1]
    app, strip = reader.lumora_and_strip()
    if strip is None:
        return 1
    opener = reader.wait_for(lambda: reader.named(list(reader.walk(strip)), "Notes"), 20)
    if not opener:
        print("FAILED: the strip shows no Notes button")
        return 1
    window = reader.open_popover(app, strip, opener[0])
    if window is None:
        print("FAILED: Notes opens no window")
        return 1
    field = reader.wait_for(lambda: reader.named(list(reader.walk(window)), "Additional notes"),
                            10)
    if not field:
        print("FAILED: the Notes popover shows no Additional notes field")
        return 1
    field[0].queryEditableText().setTextContents(text)
    if not reader.wait_for(lambda: reader.text_of(field[0]) == text, 10):
        print("FAILED: the notes field does not read \"%s\"" % text)
        return 1
    pyatspi.Registry.generateKeyboardEvent(ESCAPE, None, pyatspi.KEY_SYM)
    print("Typed the notes \"%s\"" % text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
