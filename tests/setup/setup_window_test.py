#!/usr/bin/env python3
"""The setup program in a real X window, worked the way a person works it.

Starts Xvfb, runs veltrane-setup on a scratch game folder (config.dat, veltrane.ini, the shipped
data linked in), clicks and types with xdotool, checks screenshots of the window for what each
step must show, and compares the files with the bytes expected afterwards.

  setup_window_test.py --bin BIN_DIR --game GAME_DIR --out ARTIFACT_DIR

Exits 0 when every step passed, 1 on the first failure (keeping the picture as FAILED-<step>.png),
77 when Xvfb, xdotool or ImageMagick is not installed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import pictures  # noqa: E402
import x_display  # noqa: E402
from x_display import Failure  # noqa: E402

# Where the window's controls are (its picture is 640 x 480, the window's client area the same).
ROW_TOP, ROW_STEP = 94, 18
ROWS = ["FORWARD", "BACK", "STRAFE LEFT", "STRAFE RIGHT", "WALK", "JUMP", "LOOK UP", "LOOK DOWN",
        "TURN LEFT", "TURN RIGHT", "FIRE", "ZOOM", "RELOAD", "FIRE MODE", "SWITCH WEAPON",
        "WEAPON SLOT 1", "WEAPON SLOT 2", "DROP WEAPON"]
KEY_COLUMN = (200, 320)
SENSITIVITY_TRACK = (346, 122, 606, 138)
VOLUME_TRACK = (330, 122, 540, 138)  # the options page's first option, under its heading
TABS = {"CONTROLS": (104, 67), "GAME": (244, 67), "OPTIONS": (436, 67)}
SAVE, CANCEL = (442, 459), (554, 459)
DIALOG_SAVE, DIALOG_BACK = (248, 301), (488, 301)
NOTE_LINE = (20, 420, 620, 446)

# Byte offsets of config.dat.
KEY_JUMP, KEY_FIRE, SENSITIVITY = 9, 17, 18
KEY_INDEX_F, KEY_INDEX_RBUTTON = 37, 19


def is_title_yellow(r, g, b): return r >= 180 and g >= 160 and b <= 60
def is_blue(r, g, b): return b >= 200 and 90 <= r <= 190 and 90 <= g <= 190
def is_white(r, g, b): return min(r, g, b) >= 200
def is_amber(r, g, b): return r >= 200 and g >= 160 and b <= 110
def is_waiting(r, g, b): return r >= 200 and g >= 200 and 60 <= b <= 170
def is_thumb(r, g, b): return r >= 130 and g >= 130 and b <= 80
def is_dragged(r, g, b): return r >= 130 and g <= 110 and b <= 90
def is_problem(r, g, b): return r >= 200 and 90 <= g <= 170 and 60 <= b <= 150
def is_heading(r, g, b): return r >= 200 and 60 <= g <= 140 and b <= 60


def row_box(name):
    top = ROW_TOP + ROW_STEP * ROWS.index(name)
    return (KEY_COLUMN[0], top, KEY_COLUMN[1], top + ROW_STEP)


def row_centre(name):
    return (100, ROW_TOP + ROW_STEP * ROWS.index(name) + ROW_STEP // 2)


def thumb_x(track, value, high):
    left, _, right, _ = track
    return left + value * (right - left - 8) // high


def thumb_near(pic, track, value, high):
    """None when the slider's thumb stands at value (to the pixel: its edge is not whole)."""
    x = thumb_at(pic, track)
    want = thumb_x(track, value, high)
    return None if x is not None and abs(x - want) <= 1 else "the thumb is at x %s, not %d" % (x, want)


def thumb_at(pic, track, colour=is_thumb):
    """The left column of the slider's thumb, or None."""
    left, top, right, _ = track
    xs = pic.columns_with((left, top, right, top + 6), colour, at_least=3)
    return xs[0] if xs else None


def thumb_held_near(pic, track, value, high):
    """None when the thumb, held down by the mouse, stands at value."""
    x = thumb_at(pic, track, is_dragged)
    want = thumb_x(track, value, high)
    return None if x is not None and abs(x - want) <= 1 else "the held thumb is at x %s, not %d" % (x, want)


class Session:
    """Xvfb and one run of the setup program after another."""

    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="veltrane-setup-")
        self.env = x_display.x11_env()
        self.xvfb = None
        self.setup = None
        self.window = None
        self.step_no = 0
        self.began = time.time()

    def start_xvfb(self):
        self.xvfb = x_display.start_xvfb(self.env)

    def run(self, *cmd, check=True):
        return x_display.run(self.env, *cmd, check=check)

    def folder(self, name, config, ini=None):
        """A game folder of its own: the shipped data linked in, the given settings files."""
        path = os.path.join(self.work, name)
        os.makedirs(path)
        os.symlink(os.path.join(self.args.game, "data"), os.path.join(path, "data"))
        with open(os.path.join(path, "config.dat"), "wb") as f:
            f.write(config)
        if ini is not None:
            with open(os.path.join(path, "veltrane.ini"), "wb") as f:
                f.write(ini)
        return path

    def start(self, folder):
        self.out_path = os.path.join(folder, "..", os.path.basename(folder) + "-out.txt")
        self.out = open(self.out_path, "w")
        self.setup = subprocess.Popen([os.path.join(self.args.bin, "veltrane-setup")], cwd=folder,
                                      env=self.env, stdout=self.out, stderr=subprocess.STDOUT)
        self.window = x_display.wait_for_window(self.env, self.setup, "Veltrane setup", self.output)

    def output(self):
        if not self.out.closed:
            self.out.flush()
        return x_display.program_output(self.out_path)

    def geometry(self):
        return x_display.window_geometry(self.env, self.window)

    def ended(self, timeout=20):
        try:
            code = self.setup.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("veltrane-setup did not end within %d s" % timeout)
        self.out.close()
        return code, self.output()

    def stop(self):
        if self.setup and self.setup.poll() is None:
            self.setup.kill()
            self.setup.wait()
        x_display.stop_xvfb(self.xvfb)
        shutil.rmtree(self.work, ignore_errors=True)

    # --- pictures and input ---

    def shot(self):
        x, y = self.geometry()[:2]
        return pictures.grab(self.env, x, y)

    def wait_for(self, name, test, timeout=20):
        deadline = time.time() + timeout
        while True:
            if self.setup.poll() is not None:
                raise Failure("%s: veltrane-setup ended: %s" % (name, self.output()))
            picture = self.shot()
            complaint = test(picture)
            if complaint is None:
                self.step_no += 1
                picture.save_png(os.path.join(self.args.out, "%02d-%s.png" % (self.step_no, name)))
                print("  ok  %-34s %5.1f s" % (name, time.time() - self.began), flush=True)
                return picture
            if time.time() > deadline:
                picture.save_png(os.path.join(self.args.out, "FAILED-%s.png" % name))
                raise Failure("%s: %s" % (name, complaint))
            time.sleep(0.05)

    def xdo(self, *words):
        self.run("xdotool", *[str(w) for w in words])

    def point(self, x, y):
        self.xdo("mousemove", "--window", self.window, x, y)
        time.sleep(0.1)

    def click(self, x, y, button=1):
        self.point(x, y)
        self.xdo("click", button)
        time.sleep(0.1)

    def close_window(self):
        x_display.close_window(self.env["DISPLAY"], self.window)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def default_config(s):
    with open(os.path.join(s.args.game, "config.dat"), "rb") as f:
        b = bytearray(f.read())
    b[26:47] = bytes(range(100, 121))  # reserved bytes, which Save must keep as they are
    return bytes(b)


PLAYERS_INI = b"# my own notes\nsound_volume = 80   # late at night\nwindow_glow = 3\n"


# --- the steps ---

def first_look(s):
    w, h = s.geometry()[2:]
    if (w, h) != (640, 480):
        raise Failure("client area %dx%d, expected 640x480" % (w, h))

    def controls_page(p):
        if p.count((150, 14, 490, 44), is_title_yellow) < 300:
            return "no yellow title"
        for name in ROWS:
            top = ROW_TOP + ROW_STEP * ROWS.index(name)
            if p.count((30, top, 190, top + ROW_STEP), is_blue) < 20:
                return "no label in the row of %s" % name
            if p.count(row_box(name), is_white) < 10:
                return "no key in the row of %s" % name
        if p.count(row_box("JUMP"), is_amber) or p.count(row_box("ZOOM"), is_amber):
            return "a key is shown as shared in the default settings"
        return thumb_near(p, SENSITIVITY_TRACK, 50, 255)
    s.wait_for("controls-page", controls_page)


def options_page(p):
    return None if p.count((30, 96, 130, 114), is_heading) > 30 else "no heading on the options page"


def game_page(p):
    return None if p.count((360, 100, 600, 280), is_white) < 40000 and p.count(
        (360, 100, 600, 140), lambda r, g, b: b > r + 20) > 1000 else "no preview of the game page"


def rebind(s, action, press, shown_as, step):
    s.click(*row_centre(action))
    s.wait_for(step + "-waiting", lambda p: None if p.count(row_box(action), is_waiting) > 20
               else "%s does not wait for a key" % action)
    press()
    s.wait_for(step, shown_as)


def rebind_move_and_save(s):
    config = default_config(s)
    folder = s.folder("save", config, PLAYERS_INI)
    s.start(folder)
    first_look(s)

    def fire_is_f(p):
        n = len(p.columns_with(row_box("FIRE"), is_white))
        return None if 3 <= n <= 12 else "FIRE's key is %d columns wide, not one letter" % n
    rebind(s, "FIRE", lambda: s.xdo("key", "f"), fire_is_f, "fire-on-f")

    def jump_shares_zoom(p):
        if p.count(row_box("JUMP"), is_amber) < 20 or p.count(row_box("ZOOM"), is_amber) < 20:
            return "JUMP and ZOOM are not shown in the shared-key colour"
        if p.count((344, 296, 610, 350), is_amber) < 100:
            return "no note of the key bound twice"
        return None
    rebind(s, "JUMP", lambda: s.xdo("click", 3), jump_shares_zoom, "jump-on-right-button")

    # The sensitivity slider, dragged from its thumb to 80.
    left, top, right, bottom = SENSITIVITY_TRACK
    # The program reads the pointer once a frame, so each step is seen on the picture before the
    # next: on a busy machine a press, a move and a release can otherwise fall into one frame.
    s.point(thumb_x(SENSITIVITY_TRACK, 50, 255) + 4, (top + bottom) // 2)
    s.xdo("mousedown", 1)
    s.wait_for("sensitivity-held", lambda p: thumb_held_near(p, SENSITIVITY_TRACK, 50, 255))
    for x in (400, 415, thumb_x(SENSITIVITY_TRACK, 80, 255) + 4):
        s.point(x, (top + bottom) // 2 + 6)
    s.wait_for("sensitivity-dragged", lambda p: thumb_held_near(p, SENSITIVITY_TRACK, 80, 255))
    s.xdo("mouseup", 1)
    s.point(320, 436)  # off the slider, which is drawn in another colour under the pointer
    s.wait_for("sensitivity-80", lambda p: thumb_near(p, SENSITIVITY_TRACK, 80, 255))

    # The options page: the volume slider clicked at 40, then two steps down with the keyboard,
    # each seen before the next (two presses inside one frame would count once).
    s.click(*TABS["OPTIONS"])
    s.wait_for("options-page", options_page)
    left, top, right, bottom = VOLUME_TRACK
    s.point(left + 4 + 40 * (right - left - 8) // 100 + 1, (top + bottom) // 2)
    s.xdo("mousedown", 1)
    s.wait_for("volume-held", lambda p: thumb_held_near(p, VOLUME_TRACK, 40, 100))
    s.xdo("mouseup", 1)
    s.point(320, 436)
    s.wait_for("volume-40", lambda p: thumb_near(p, VOLUME_TRACK, 40, 100))
    s.xdo("key", "Left")
    s.wait_for("volume-39", lambda p: thumb_near(p, VOLUME_TRACK, 39, 100))
    s.xdo("key", "Left")
    s.wait_for("volume-38", lambda p: thumb_near(p, VOLUME_TRACK, 38, 100))
    s.click(*SAVE)
    code, out = s.ended()
    if code != 0 or "saved" not in out:
        raise Failure("Save: exit code %d, %s" % (code, out))
    want = bytearray(config)
    want[KEY_FIRE] = KEY_INDEX_F
    want[KEY_JUMP] = KEY_INDEX_RBUTTON
    want[SENSITIVITY] = 80
    got = read(os.path.join(folder, "config.dat"))
    if got != bytes(want):
        raise Failure("config.dat after Save:\n  got  %s\n  want %s" % (got.hex(), bytes(want).hex()))
    ini = read(os.path.join(folder, "veltrane.ini"))
    want_ini = PLAYERS_INI.replace(b"= 80 ", b"= 38 ")
    if ini != want_ini:
        raise Failure("veltrane.ini after Save: %r, expected %r" % (ini, want_ini))
    print("  ok  %-34s %5.1f s" % ("saved-bytes", time.time() - s.began), flush=True)


def cancelled(s, how):
    """Changes made and then thrown away: both files must stay byte for byte."""
    config = default_config(s)
    folder = s.folder("cancel-" + how, config, PLAYERS_INI)
    s.start(folder)
    s.wait_for("cancel-%s-window" % how, lambda p: None if p.count(
        (150, 14, 490, 44), is_title_yellow) > 300 else "no window yet")
    rebind(s, "RELOAD", lambda: s.xdo("key", "k"), lambda p: None if len(
        p.columns_with(row_box("RELOAD"), is_white)) >= 3 else "no new key", "cancel-%s-changed" % how)
    s.click(*TABS["GAME"])
    s.wait_for("cancel-%s-game-page" % how, game_page)
    s.click(60, 170)  # full screen on
    s.point(320, 436)  # off the switch, which is drawn in another colour under the pointer
    s.wait_for("cancel-%s-full-screen" % how, lambda p: None if p.count(
        (266, 162, 316, 178), is_thumb) > 200 else "full screen is not switched on")
    if how == "escape":
        s.xdo("key", "Escape")
    elif how == "cancel-button":
        s.click(*CANCEL)
    else:
        s.close_window()
    code, out = s.ended()
    if code != 0 or "cancelled" not in out:
        raise Failure("%s: exit code %d, %s" % (how, code, out))
    if read(os.path.join(folder, "config.dat")) != config:
        raise Failure("%s changed config.dat" % how)
    if read(os.path.join(folder, "veltrane.ini")) != PLAYERS_INI:
        raise Failure("%s changed veltrane.ini" % how)
    left = sorted(os.listdir(folder))
    if left != ["config.dat", "data", "veltrane.ini"]:
        raise Failure("%s left files behind: %s" % (how, left))
    print("  ok  %-34s %5.1f s" % ("cancel-%s-unchanged" % how, time.time() - s.began), flush=True)


def wrong_size(s):
    shorter = bytes(range(1, 21))
    folder = s.folder("short", shorter)
    s.start(folder)
    s.wait_for("short-note", lambda p: None if p.count(NOTE_LINE, is_problem) > 100
               else "no note that config.dat is short")
    s.click(*SAVE)
    s.wait_for("short-question", lambda p: None if p.count((456, 290, 520, 314), is_white) > 40
               else "no question before writing 47 bytes")
    s.click(*DIALOG_BACK)
    s.wait_for("short-back", lambda p: None if p.count(row_box("FIRE"), is_white) > 10
               else "the settings are not back after Back")
    if read(os.path.join(folder, "config.dat")) != shorter:
        raise Failure("Back wrote config.dat")
    s.click(*SAVE)
    s.wait_for("short-question-again", lambda p: None if p.count((456, 290, 520, 314), is_white) > 40
               else "no question the second time")
    s.click(*DIALOG_SAVE)
    code, out = s.ended()
    got = read(os.path.join(folder, "config.dat"))
    if code != 0 or got != shorter + bytes(27):
        raise Failure("saved at 47 bytes: exit %d, %s, %s" % (code, out, got.hex()))
    if os.path.exists(os.path.join(folder, "veltrane.ini")):
        raise Failure("a veltrane.ini of defaults was written")
    print("  ok  %-34s %5.1f s" % ("short-saved-at-47", time.time() - s.began), flush=True)


def main():
    args = x_display.folder_arguments("bin", "game", "out")
    if x_display.skipped_without(("Xvfb", "xdotool", "xwininfo", "import")):
        return 77
    x_display.fresh_picture_folder(args.out)
    s = Session(args)
    try:
        s.start_xvfb()
        rebind_move_and_save(s)
        for how in ("escape", "cancel-button", "close-window"):
            cancelled(s, how)
        wrong_size(s)
    except Failure as e:
        print("FAIL: %s" % e)
        print("  pictures in %s" % args.out)
        return 1
    finally:
        s.stop()
    print("all steps passed in %.0f s; pictures in %s" % (time.time() - s.began, args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
