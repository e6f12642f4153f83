#!/usr/bin/python3
"""A preset load on a data folder whose disk has only a few KiB left, driven by the keys as a
user does it (Lumora > Load Preset... > Load), and what a restart then shows.

  preset_load_walk.py --prepare <data>
      With room: saves the workspace as a preset (its one Set), then adds one set.
  preset_load_walk.py --load <data> <KiB left> <result file>
      Arms the Lock with room, fills the disk to <KiB left>, loads the preset, reads the line
      and counts the Sets the strip shows, then fills the disk to its last block, switches the
      Lock off and reads the line again; frees the disk and writes what it saw.
  preset_load_walk.py --after-restart <result file>
      The Sets the strip shows after a restart are the ones it showed before it.
"""

import json
import os
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import alert_chains_walk as chains  # noqa: E402
import screen_reader_walk as reader  # noqa: E402
from full_disk_walk import FILLER, Line, add_one_set, fill, free, set_count  # noqa: E402


def fill_leaving(data, kib):
    """Fills the disk to the last block, then gives back `kib` KiB of the filler."""
    fill(data)
    path = os.path.join(data, FILLER)
    os.truncate(path, max(0, os.path.getsize(path) - kib * 1024))
    os.sync()
    space = os.statvfs(data)
    return space.f_bavail * space.f_frsize // 1024


def menu(app, strip, path):
    reader.focus_on(strip, "Notes")
    return chains.choose_from_context_menu(app, strip, path)


def ready_strip():
    """Lumora, its strip and its status line once the scenario camera reads; (.., None) when
    it never does."""
    app, strip = reader.lumora_and_strip()
    if strip is None or not reader.camera_iso_arrives(strip, "100"):
        return app, strip, None
    return app, strip, Line(reader.the_status_line(strip))


def set_names(app, strip):
    """The Sets the Set popover lists, by their labels, in order of name; the popover closed."""
    count, popover = set_count(app, strip)
    if popover is None:
        return None
    names = sorted(n.name for n in reader.walk(popover) if n.name.startswith("SET "))
    reader.close_popover(app, popover, "Shoot")
    return names


def prepare(data):
    app, strip, line = ready_strip()
    if line is None:
        return 1
    if not menu(app, strip, ["Lumora", "Save Current Preset..."]) or \
            not chains.answer(app, chains.NAME_BOX, "Save"):
        return 1
    if not reader.wait_for(lambda: (line.text() or "").startswith("Saved preset: "), 20):
        print("FAILED: the preset was not saved (the line reads \"%s\")" % line.text())
        return 1
    print(line.text())
    count = add_one_set(app, strip, line, "Add one set")
    if count is None:
        return 1
    print("Prepared: a preset of 1 Set, and the workspace holds %d Sets" % (count + 1))
    return 0


def load(data, kib, result_file):
    app, strip, line = ready_strip()
    if line is None:
        return 1
    lock = reader.named(list(reader.walk(strip)), "Lock")[0]
    reader.press(lock)
    if not reader.wait_for(lambda: reader.has_state(lock, pyatspi.STATE_CHECKED), 20):
        print("FAILED: the Lock does not arm with room")
        return 1
    before = len(set_names(app, strip) or [])
    left = fill_leaving(data, kib)
    line.announced.clear()
    if not menu(app, strip, ["Lumora", "Load Preset..."]) or \
            not chains.answer(app, chains.LOAD, "Load"):
        free(data)
        return 1
    reader.wait_for(lambda: (line.text() or "").startswith(("Couldn't", "Loaded preset")), 30)
    load_text = line.text()
    loaded_said = any(text.startswith("Loaded preset") for text in line.announced)
    names = set_names(app, strip) or []
    shown = len(names)

    # The Lock switched off on a disk full to its last block.
    free(data)
    fill_leaving(data, 0)
    line.announced.clear()
    reader.press(lock)
    # The Lock is the selected Set's: the one the last Add one set selected.
    off_text = reader.wait_for(lambda: (lambda text: text if text.startswith(
        "Couldn't save the Lock off for SET ") else None)(line.text() or ""), 20)
    off_read = bool(off_text) and off_text.endswith(": the disk is full")
    off_text = off_text or line.text()
    lock_off_said = any(text.startswith("Lock off") for text in line.announced)
    still_armed = reader.has_state(lock, pyatspi.STATE_CHECKED)
    free(data)
    result = {"kib_left": left, "sets_before": before, "load_text": load_text,
              "loaded_said": loaded_said, "sets_shown": shown, "set_names": names,
              "lock_off_failure_read": off_read, "lock_off_text": off_text,
              "lock_off_said": lock_off_said,
              "lock_still_armed": still_armed}
    with open(result_file, "w") as file:
        json.dump(result, file)
    print(json.dumps(result))
    return 0


def after_restart(result_file):
    with open(result_file) as file:
        result = json.load(file)
    app, strip = reader.lumora_and_strip()
    names = set_names(app, strip) if strip is not None else None
    if names is None:
        return 1
    count = len(names)
    result.update({"sets_after_restart": count, "set_names_after_restart": names})
    with open(result_file, "w") as file:
        json.dump(result, file)
    same = count == result["sets_shown"] and names == result["set_names"]
    print("After the restart the strip shows %d Sets %s: %s" % (
        count, names, "the same as before it" if same else "NOT the ones it showed"))
    return 0 if same else 1


def main():
    if sys.argv[1] == "--prepare":
        return prepare(sys.argv[2])
    if sys.argv[1] == "--load":
        return load(sys.argv[2], int(sys.argv[3]), sys.argv[4])
    return after_restart(sys.argv[2])


if __name__ == "__main__":
    sys.exit(main())
