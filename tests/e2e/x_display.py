"""What the end-to-end tests that drive a real window share: a private Xvfb for each test, the
environment of the program under test, a window found by its title, its place on the screen and
its close button, and the checks made before a test can run at all. Standard library only."""
import argparse
import ctypes
import os
import re
import shutil
import subprocess
import time


class Failure(Exception):
    """A step of an end-to-end test did not show what it must; the message says what it saw."""


def start_xvfb(env, screen="1024x768x24"):
    """Starts Xvfb on a display number it picks itself (so parallel tests never collide), points
    env["DISPLAY"] at it and returns the process."""
    r, w = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(w), "-screen", "0", screen, "-nolisten", "tcp"],
        pass_fds=(w,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(w)
    number = b""
    deadline = time.time() + 20
    while time.time() < deadline and not number.endswith(b"\n"):
        chunk = os.read(r, 16)
        if not chunk:
            break
        number += chunk
    os.close(r)
    if not number.strip():
        stop_xvfb(xvfb)
        raise Failure("Xvfb did not start")
    env["DISPLAY"] = ":" + number.decode().strip()
    return xvfb


def stop_xvfb(xvfb):
    if xvfb is None:
        return
    xvfb.terminate()
    try:
        xvfb.wait(10)
    except subprocess.TimeoutExpired:
        xvfb.kill()


def x11_env():
    """The environment of a program under test: X11 video on the test's own display (never the
    Wayland desktop the test may run from) and the dummy audio driver, so no sound card is asked."""
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_VIDEODRIVER="x11")
    env.pop("WAYLAND_DISPLAY", None)
    return env


def run(env, *cmd, check=True):
    """Runs a helper program (xdotool, xwininfo...) on the test's display; its output as text."""
    return subprocess.run(list(cmd), env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                          timeout=60, check=check, universal_newlines=True)


def program_output(path):
    """What a program under test printed to the file `path`, on one line, without libasound's
    complaints about a missing sound card."""
    with open(path) as f:
        return " | ".join(line.strip() for line in f if "ALSA" not in line)


def top_level_names(env):
    """The titles of the display's top-level windows, for a failure's message."""
    return [line.split(None, 1)[1] for line in run(env, "xwininfo", "-root", "-children",
                                                   check=False).stdout.splitlines()
            if line.strip().startswith("0x") and len(line.split(None, 1)) > 1]


def wait_for_window(env, process, title, output, timeout=60):
    """The id of the window called `title` once `process` shows it. Fails when the process ends
    first, saying how and what it printed (`output()`), or after `timeout` seconds, naming the
    windows there are."""
    deadline = time.time() + timeout
    while True:
        window = window_named(env, title)
        if window:
            return window
        if process.poll() is not None:
            raise Failure("the program ended before its window \"%s\" came up (exit %d): %s"
                          % (title, process.returncode, output()))
        if time.time() > deadline:
            raise Failure("no window \"%s\" within %d s (windows: %s; output: %s)"
                          % (title, timeout, ", ".join(top_level_names(env)) or "none", output()))
        time.sleep(0.1)


def window_geometry(env, window):
    """Where a window is on the screen and how large: (x, y, width, height)."""
    info = run(env, "xwininfo", "-id", window).stdout
    keys = ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")
    return tuple(int(re.search(key + r":\s+(-?\d+)", info).group(1)) for key in keys)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong),
                ("message_type", ctypes.c_ulong), ("format", ctypes.c_int),
                ("l", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def close_window(display_name, window):
    """Asks a window to close the way a window manager's close button does: a WM_DELETE_WINDOW
    client message. `display_name` None means the DISPLAY of this process."""
    x11 = ctypes.CDLL("libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                               ctypes.POINTER(_XEvent)]
    x11.XFlush.argtypes = [ctypes.c_void_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(display_name.encode() if display_name else None)
    if not display:
        raise Failure("cannot open the display to close the window")
    window = int(window, 0)
    event = _XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.l[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
    event.xclient.l[1] = 0  # CurrentTime
    x11.XSendEvent(display, window, 0, 0, ctypes.byref(event))
    x11.XFlush(display)
    x11.XCloseDisplay(display)


def window_named(env, name):
    """The id of the window whose title is exactly `name` (spaces allowed), or None."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, timeout=60, universal_newlines=True).stdout
    for line in tree.splitlines():
        fields = line.split(None, 1)
        if len(fields) > 1 and fields[1].startswith('"%s":' % name):
            return fields[0]
    return None


def folder_arguments(*names):
    """The test's command line: a required `--NAME FOLDER` for each name, made absolute, since the
    test changes folders while it runs."""
    parser = argparse.ArgumentParser()
    for name in names:
        parser.add_argument("--" + name, required=True)
    args = parser.parse_args()
    for name in names:
        setattr(args, name, os.path.abspath(getattr(args, name)))
    return args


def skipped_without(tools):
    """Whether one of the programs a test drives is not installed; it says which, and the test is
    then skipped (CTest's code 77) rather than failed."""
    missing = next((tool for tool in tools if not shutil.which(tool)), None)
    if missing:
        print("%s is not installed: skipped" % missing)
    return missing is not None


def fresh_picture_folder(out):
    """The artifact folder, made if need be, without the pictures an earlier run left there."""
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        if old.endswith(".png"):
            os.remove(os.path.join(out, old))
