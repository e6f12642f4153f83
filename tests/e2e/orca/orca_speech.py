"""What Orca says, read from its debug output, and the keys a user presses, for the checks that
run under run-orca-check. Each utterance is a "SPEECH OUTPUT" line of the debug output, with the
time of day Orca wrote it.

    speech = OrcaSpeech()
    start = speech.mark()
    ...  # act on the strip
    heard = speech.wait_for(lambda text: "Lock armed" in text, 10, since=start)
"""

import os
import re
import subprocess
import sys
import time
from datetime import datetime

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import screen_reader_walk as reader  # noqa: E402,F401  (the AT-SPI helpers, for the checks)

_LINE = re.compile(r"^(?:(\d\d):(\d\d):(\d\d\.\d+) - )?SPEECH OUTPUT: '(.*?)'"
                   r"(?: voice=\S+)? ?(?:None|\{.*\})?\s*$")


class Utterance:
    def __init__(self, at, text):
        self.at = at  # seconds since midnight, as Orca stamped it
        self.text = text

    def __repr__(self):
        return "%.3f %r" % (self.at, self.text)


def now():
    """The time of day in the debug output's terms."""
    moment = datetime.now()
    return moment.hour * 3600 + moment.minute * 60 + moment.second + moment.microsecond / 1e6


class OrcaSpeech:
    def __init__(self, path=None):
        self.path = path or os.environ["ORCA_DEBUG_FILE"]
        self._offset = 0
        self._partial = ""
        self._said = []

    def _read(self):
        with open(self.path, encoding="utf-8", errors="replace") as file:
            file.seek(self._offset)
            chunk = file.read()
            self._offset = file.tell()
        lines = (self._partial + chunk).split("\n")
        self._partial = lines.pop()  # a line Orca is still writing
        for line in lines:
            found = _LINE.match(line)
            if not found:
                continue
            hours, minutes, seconds, text = found.groups()
            at = (int(hours) * 3600 + int(minutes) * 60 + float(seconds)) if hours else now()
            self._said.append(Utterance(at, text))

    def said(self, since=0):
        """Every utterance from the `since` mark on."""
        self._read()
        return self._said[since:]

    def mark(self):
        """A mark for what is said from now on."""
        self._read()
        return len(self._said)

    def wait_for(self, wanted, seconds, since=0):
        """The first utterance from `since` on whose text `wanted` accepts, waiting up to
        `seconds` for it; None when none came."""
        deadline = time.monotonic() + seconds
        while True:
            for utterance in self.said(since):
                if wanted(utterance.text):
                    return utterance
            if time.monotonic() > deadline:
                return None
            time.sleep(0.05)


def press_keys(*combinations, delay_ms=40):
    """Presses each key combination as xdotool names it ("Insert+KP_Enter", "Tab", "space")
    on the virtual display, through the X server as a keyboard does: Orca sees them the way it
    sees a user's keys."""
    subprocess.run(["xdotool", "key", "--delay", str(delay_ms), *combinations], check=True)


def fire_shutter(scenario=None, **values):
    """Sets the scenario camera's values (iso="400", ...) and fires its shutter once."""
    reader.fire_shutter(scenario or os.environ["LUMORA_SCENARIO"], **values)