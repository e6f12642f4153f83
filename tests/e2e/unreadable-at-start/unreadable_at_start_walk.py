#!/usr/bin/python3
"""Starts Lumora once for each stored file holding each kind of thing its reader cannot take,
each on a data folder of its own: the start gets ready within 5 s of its launch, keeps the file
aside under its ".unreadable" name, and the strip's status line names the data.

Without readable defaults a start is a first one: it is up once its welcome guide shows, and
the walk skips the guide to read the strip.

Usage: unreadable_at_start_walk.py <lumora> <work folder> [all]
Without "all", a series that holds every store name and every kind once; with it, every store
name with every kind. Prints one line per start and the slowest start.
"""

import os
import shutil
import signal
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import screen_reader_walk as reader  # noqa: E402

READY_WITHIN = 5.0

# Relative to the data folder, with what the strip calls the data. The configuration's defaults
# and the preset load record come last.
STORES = [
    ("settings.json", "the settings"),
    ("folderConfig.json", "the folder choices"),
    ("setNames.json", "the Set names"),
    ("setNotes.json", "the Set notes"),
    ("setNotesMeasurements.json", "the Set measurements"),
    ("cameraAssignments.json", "the camera assignments"),
    ("sessionAssignments.json", "the session assignments"),
    ("presets/sessionPresetSlotsByCamera.json", "the saved camera settings"),
    ("presets/namedCameraSettings.json", "the named camera presets"),
    ("lightSettingsTable.json", "the light table"),
    ("lightSettingsTables/set-1.json", "a Set's light table"),
    ("captureOneAdjust.json", "the adjustments"),
    ("captureOneAdjust/set-1.json", "a Set's adjustments"),
    ("helperDeviceAuthorizations.json", "the paired devices"),
    ("helperFolderAccess.json", "the devices' folder access"),
    ("modePresets.json", "the capture mode presets"),
    ("referenceFileLibrary.json", "the reference files"),
    ("shotListLibrary.json", "the shot lists"),
    ("callSheetLibrary.json", "the call sheets"),
    ("moodboardLibrary.json", "the contact sheet"),
    ("<config>/defaults.json", "the preferences"),
    ("profiles/.loading-workspace-1.json", "the interrupted preset load"),
]


def write(path, data):
    with open(path, "wb") as file:
        file.write(data)


def place_socket(path):
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind(path)
    server.close()


KINDS = [
    ("a FIFO", os.mkfifo),
    ("0 bytes", lambda path: write(path, b"")),
    ("a NUL", lambda path: write(path, b'{"1": "Al\0pha"}')),
    ("bad UTF-8", lambda path: write(path, b'{"1": "Al\xff\xfepha"}')),
    ("a link to /dev/zero", lambda path: os.symlink("/dev/zero", path)),
    ("a socket", place_socket),
    ("over 16 MiB", lambda path: write(path, b'{"1": "' + b"a" * (16 << 20) + b'"}')),
    ("valid JSON of the wrong shape", lambda path: write(path, b'"Alpha"')),
    ("truncated JSON", lambda path: write(path, b'{"1": "Alp')),
]


def series(every):
    if every:
        return [(store, kind) for store in STORES for kind in KINDS]
    # Each store once, the kinds in turn.
    return [(store, KINDS[index % len(KINDS)]) for index, store in enumerate(STORES)]


def status_texts(seconds):
    """The strip's status line texts seen within `seconds`."""
    seen = []
    app, strip = None, None
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        try:
            if app is None:
                app = reader.find_application()
            if app is not None and strip is None:
                strip = reader.strip_of(app, 0.5)
            if strip is not None:
                for line in reader.status_lines(strip):
                    if line.name and line.name not in seen:
                        seen.append(line.name)
        except Exception:  # the tree changes under the walk
            pass
        if any(text.startswith("Couldn't") for text in seen):
            break
        time.sleep(0.1)
    return seen


def start_once(lumora, work, store, kind):
    relative, data = store
    shutil.rmtree(work, ignore_errors=True)
    root = os.path.join(work, "data", "Lumora")
    config = os.path.join(work, "config", "Lumora")
    for folder in (root, config, os.path.join(work, "cache"), os.path.join(work, "runtime")):
        os.makedirs(folder)
    os.chmod(os.path.join(work, "runtime"), 0o700)
    defaults = os.path.join(config, "defaults.json")
    if relative.startswith("<config>/"):
        target = os.path.join(config, relative.split("/", 1)[1])
    else:
        write(defaults, b'{"Lumora.HasCompletedWelcomeV1": true}')
        target = os.path.join(root, relative)
    os.makedirs(os.path.dirname(target), exist_ok=True)
    kind[1](target)

    environment = dict(os.environ, XDG_DATA_HOME=os.path.join(work, "data"),
                       XDG_CONFIG_HOME=os.path.join(work, "config"),
                       XDG_CACHE_HOME=os.path.join(work, "cache"),
                       XDG_RUNTIME_DIR=os.path.join(work, "runtime"), QT_QPA_PLATFORM="xcb",
                       QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    log_path = os.path.join(work, "lumora.log")
    with open(log_path, "wb") as log:
        launched = time.monotonic()
        process = subprocess.Popen([lumora], env=environment, stdout=log, stderr=subprocess.STDOUT)
    ready = None
    if relative.startswith("<config>/"):
        # Without readable defaults the start is a first one: it is up when its welcome guide
        # is, and the strip comes once the guide is skipped.
        skip = reader.wait_for(lambda: next(
            (node for window in reader.children(reader.find_application())
             for node in reader.walk(window) if node.name == "Skip Guide"), None), 30)
        if skip is not None:
            ready = time.monotonic() - launched
            reader.press(skip)
    while ready is None and time.monotonic() - launched < 30 and process.poll() is None:
        with open(log_path, "rb") as log:
            if b"\nLumora ready\n" in b"\n" + log.read():
                ready = time.monotonic() - launched
                break
        time.sleep(0.02)
    texts = status_texts(10) if ready is not None else []
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(20)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
    kept = os.path.lexists(target + ".unreadable")
    said = next((text for text in texts if data in text and text.startswith("Couldn't")), None)
    return ready, kept, said, texts


def main():
    lumora, work = sys.argv[1], sys.argv[2]
    every = len(sys.argv) > 3 and sys.argv[3] == "all"
    failures = 0
    slowest = (0.0, "")
    for store, kind in series(every):
        case = "%s holding %s" % (store[0], kind[0])
        ready, kept, said, texts = start_once(lumora, os.path.join(work, "case"), store, kind)
        print("%-70s ready %s kept %s said %s" % (
            case, "%.2f s" % ready if ready is not None else "never", kept, bool(said)),
            flush=True)
        if ready is not None and ready > slowest[0]:
            slowest = (ready, case)
        if ready is None or ready > READY_WITHIN or not kept or not said:
            failures += 1
            print("FAILED: %s: ready %s, kept aside %s, status lines %r" % (
                case, ready, kept, texts), flush=True)
    print("slowest start: %.2f s (%s)" % slowest, flush=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
