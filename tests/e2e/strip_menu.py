"""The strip's context menu, driven as a user does: a right click on the strip's drag space and
the keyboard."""

import subprocess
import time

EDGES = ["top", "bottom", "left", "right"]
MODES = ["System Tray", "Normal Window", "Reserve Area"]


def shown_windows_of_lumora():
    return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "[Ll]umora"],
                              capture_output=True, text=True).stdout.split())


def choose_from_context_menu(strip, edge, entry):
    """Opens the context menu of the strip (its frame: x, y, width, height) docked at `edge` and
    picks an entry: an edge from "Dock Position", or a window behaviour. A click that found no
    strip there (a window manager mapping it afresh) opens the desktop's menu instead: that one
    is closed and the click tried again."""
    # The far end of the strip, where its background lies beyond the regions.
    x, y = (strip[0] + strip[2] - 8, strip[1] + strip[3] // 2) if edge in ("top", "bottom") \
        else (strip[0] + strip[2] // 2, strip[1] + strip[3] - 8)
    for _ in range(3):
        before = shown_windows_of_lumora()
        subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", "3"])
        time.sleep(0.6)
        if shown_windows_of_lumora() - before:
            break
        subprocess.run(["xdotool", "key", "Escape"])
        time.sleep(1)
    if entry in EDGES:
        keys = ["Down", "Right"] + ["Down"] * EDGES.index(entry)
    else:
        keys = ["Down"] * (2 + MODES.index(entry))
    for name in keys + ["Return"]:
        subprocess.run(["xdotool", "key", name])
        time.sleep(0.15)
