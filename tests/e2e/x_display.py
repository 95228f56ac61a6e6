"""What the end-to-end tests that drive a real window share: a private Xvfb for each test, a window
found by its title, and the checks made before a test can run at all. Standard library only."""
import os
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


def window_named(env, name):
    """The id of the window whose title is exactly `name` (spaces allowed), or None."""
    tree = subprocess.run(["xwininfo", "-root", "-tree"], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, timeout=60, universal_newlines=True).stdout
    for line in tree.splitlines():
        fields = line.split(None, 1)
        if len(fields) > 1 and fields[1].startswith('"%s":' % name):
            return fields[0]
    return None


def missing_tool(tools):
    """The first of the programs a test drives that is not installed, or None."""
    return next((tool for tool in tools if not shutil.which(tool)), None)


def fresh_picture_folder(out):
    """The artifact folder, made if need be, without the pictures an earlier run left there."""
    os.makedirs(out, exist_ok=True)
    for old in os.listdir(out):
        if old.endswith(".png"):
            os.remove(os.path.join(out, old))
