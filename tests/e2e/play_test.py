#!/usr/bin/env python3
"""The real game in a real X window, played the way a person plays it.

Starts Xvfb, runs the game binary in the playable folder with the shipped content, drives it with
xdotool (pointer motion, clicks, the keys bound in config.dat) and checks a screenshot of every
step for what that step must show. The screenshots are kept in the artifact folder.

  play_test.py --bin BIN_DIR --game GAME_DIR --source SOURCE_DIR --out ARTIFACT_DIR

Exits 0 when every step passed, 1 on the first failure (naming the step and keeping the picture
that failed as FAILED-<step>.png), 77 when Xvfb, xdotool or ImageMagick is not installed.
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402
import x_display  # noqa: E402
from x_display import Failure  # noqa: E402,F401
from pictures import changed_share, best_shift  # noqa: E402

# Colour classes of what the screens draw, loose enough for blending over a live scene.
def is_black(r, g, b): return max(r, g, b) <= 10
def is_dark(r, g, b): return max(r, g, b) <= 45
def is_white(r, g, b): return min(r, g, b) >= 215
def is_list_blue(r, g, b): return b >= 200 and 95 <= r <= 190 and 95 <= g <= 190
def is_light_red(r, g, b): return r >= 200 and 95 <= g <= 190 and 95 <= b <= 190
def is_pointer_red(r, g, b): return r >= 150 and g <= 90 and b <= 90
def is_pure_red(r, g, b): return r >= 190 and g <= 50 and b <= 50
def is_thumb(r, g, b): return r >= 150 and g >= 150 and b <= 100
def is_label(r, g, b): return g >= 200 and b >= 200  # white, or cyan under the pointer
def is_briefing_yellow(r, g, b): return r >= 70 and g >= 60 and b <= 0.35 * r and r >= g
def is_title_orange(r, g, b): return r >= 200 and 60 <= g <= 150 and b <= 70
def is_result_magenta(r, g, b): return r >= 70 and b >= 70 and g <= 0.4 * min(r, b)
def is_health_green(r, g, b): return g >= 200 and r <= 90 and b <= 90
def is_frame_green(r, g, b): return g >= 150 and g - max(r, b) >= 100

ROW_X0, ROW_Y0, ROW_STEP = 280, 170, 30
TRACK_X = 630
THUMB_TRACK = (623, 140, 637, 440)
UP_LABEL = (279, 139, 450, 166)
DOWN_LABEL = (279, 409, 450, 436)
TOGGLE_LABEL = (279, 439, 640, 464)
STATE_WORD = (23, 435, 113, 459)
HEALTH_WORD = (120, 435, 270, 459)
AMMO = (23, 385, 260, 409)
MAGAZINE = (23, 385, 100, 409)
RESERVE = (119, 385, 260, 409)
WEAPON_NAME = (394, 386, 630, 406)
CROSSHAIR = (296, 216, 344, 264)
NOTICE = (150, 300, 490, 332)
SCENE = (0, 0, 640, 330)


class Session:
    """Xvfb, the game process and the artifact folder of one test run."""

    def __init__(self, args):
        self.args = args
        self.work = tempfile.mkdtemp(prefix="veltrane-e2e-")
        self.xvfb = None
        self.game = None
        self.step_no = 0
        self.env = x_display.x11_env()
        self.window = None
        self.origin = (0, 0)
        self.px, self.py = 320, 240  # where the game's own pointer is
        self.began = time.time()

    # --- the display and the game process ---

    def start_xvfb(self, screen="1024x768x24"):
        self.xvfb = x_display.start_xvfb(self.env, screen)

    def run(self, *cmd, check=True):
        return x_display.run(self.env, *cmd, check=check)

    def start_game(self):
        self.err_path = os.path.join(self.work, "stderr-%d.txt" % time.time_ns())
        self.err = open(self.err_path, "w")
        self.game = subprocess.Popen([os.path.join(self.args.bin, "veltrane")], cwd=self.args.game,
                                     env=self.env, stdout=subprocess.DEVNULL, stderr=self.err)
        self.px, self.py = 320, 240
        self.window = x_display.wait_for_window(self.env, self.game, "Veltrane", self.stderr_text)
        self.origin = self.geometry()[:2]

    def stderr_text(self):
        self.err.flush()
        return x_display.program_output(self.err_path)

    def window_named(self, name):
        return x_display.window_named(self.env, name)

    def geometry(self):
        return x_display.window_geometry(self.env, self.window)

    def wait_exit(self, timeout=30):
        try:
            return self.game.wait(timeout)
        except subprocess.TimeoutExpired:
            raise Failure("the game did not end within %d s" % timeout)

    def close_window(self):
        """What a window manager's close button sends: WM_DELETE_WINDOW."""
        x_display.close_window(self.env["DISPLAY"], self.window)

    def stop(self):
        if self.game and self.game.poll() is None:
            self.game.kill()
            self.game.wait()
        x_display.stop_xvfb(self.xvfb)
        shutil.rmtree(self.work, ignore_errors=True)

    # --- pictures ---

    def shot(self):
        return pictures.grab(self.env, self.origin[0], self.origin[1])

    def keep(self, picture, name):
        self.step_no += 1
        picture.save_png(os.path.join(self.args.out, "%02d-%s.png" % (self.step_no, name)))

    def passed(self, name):
        print("  ok  %-38s %5.1f s" % (name, time.time() - self.began), flush=True)

    def alive(self):
        if self.game.poll() is not None:
            raise Failure("the game ended (exit %d): %s" % (self.game.returncode,
                                                           self.stderr_text()))

    def wait_for(self, name, test, timeout=60, keep=True):
        """Takes screenshots until test(picture) gives no complaint (None); keeps the picture.
        On time-out, keeps the last picture as FAILED-name and fails with the last complaint."""
        deadline = time.time() + timeout
        while True:
            self.alive()
            picture = self.shot()
            complaint = test(picture)
            if complaint is None:
                if keep:
                    self.keep(picture, name)
                self.passed(name)
                return picture
            if time.time() > deadline:
                picture.save_png(os.path.join(self.args.out, "FAILED-%s.png" % name))
                raise Failure("%s: %s" % (name, complaint))
            time.sleep(0.05)

    # --- input, as a person gives it ---

    def xdo(self, *words):
        self.run("xdotool", *[str(w) for w in words])

    def move_by(self, dx, dy):
        if dx or dy:
            self.xdo("mousemove_relative", "--", dx, dy)
        self.px = min(max(self.px + dx, 0), 639)
        self.py = min(max(self.py + dy, 0), 479)

    def point_at(self, x, y):
        """Puts the game's pointer on (x, y): the game follows the mouse's motion, so it is first
        pushed into the top left corner, where it stops, and then moved from there."""
        self.move_by(-2000, -2000)
        self.px, self.py = 0, 0
        time.sleep(0.1)
        self.move_by(x, y)
        time.sleep(0.1)

    def click(self, button=1):
        self.xdo("click", button)

    def press(self, binding):
        kind, code = binding
        if kind == "button":
            self.xdo("click", code)
        else:
            self.xdo("key", code)

    def hold(self, binding, seconds):
        kind, code = binding
        self.xdo("mousedown" if kind == "button" else "keydown", code)
        time.sleep(seconds)
        self.xdo("mouseup" if kind == "button" else "keyup", code)


# --- what the screens must show ---

def list_names(source):
    """The mission select's names of the built-in missions, from the mission table."""
    with open(os.path.join(source, "src", "flow", "missions.cpp")) as f:
        text = f.read()
    return re.findall(r'\{"\./data/map\d+/",\s*"[^"]*",\s*"\d",\s*"\d",\s*"([^"]*)"', text)


def addon_names(game):
    folder = os.path.join(game, "addon")
    names = []
    for name in os.listdir(folder):
        path = os.path.join(folder, name)
        if name.lower().endswith(".mif") and os.path.isfile(path):
            with open(path, "rb") as f:
                names.append(f.readline().rstrip(b"\r\n"))
    return names


def row_box(r):
    y = ROW_Y0 + ROW_STEP * r
    return (ROW_X0, y, 640, y + 25)


def text_end(length, x0=ROW_X0, cell=20):
    return min(x0 + cell * length, 640)


def row_complaint(pic, r, name, colour=None):
    """None when list row r shows text of the length of name (blue, or light red under the
    pointer) ending in its last character cell; an empty name means an empty row."""
    tests = [colour] if colour else [is_list_blue, is_light_red]
    xs = sorted(set(x for t in tests for x in pic.columns_with(row_box(r), t)))
    if not name:
        return None if not xs else "row %d should be empty, has text at x %d.." % (r, xs[0])
    end = text_end(len(name))
    if not xs:
        return "row %d shows no text (expected %r)" % (r, name)
    if not (end - 20 < xs[-1] <= end + 1) or xs[0] > ROW_X0 + 6:
        return "row %d text spans x %d..%d, expected %r up to x %d" % (r, xs[0], xs[-1], name, end)
    return None


def rows_complaint(pic, names):
    for r, name in enumerate(names):
        c = row_complaint(pic, r, name)
        if c:
            return c
    return None


def label_complaint(pic, label):
    """None when the list toggle's label ends in the last 17-pixel cell of label."""
    xs = pic.columns_with(TOGGLE_LABEL, is_label)
    end = 281 + 17 * len(label)
    if not xs or not (end - 17 < xs[-1] <= end + 1):
        return "toggle label ends at x %s: not %r" % (xs[-1:] or None, label)
    return None


def thumb_top(pic):
    ys = pic.rows_with(THUMB_TRACK, is_thumb, at_least=6)
    return ys[0] if ys else None


def centred_text_complaint(pic, box, test, length, cell, what):
    xs = pic.columns_with(box, test)
    width = length * cell
    x0 = (640 - width) // 2
    if not xs:
        return "no %s" % what
    slack = max(8, int(cell * 0.3))  # a glyph leaves a margin in its cell
    if not (x0 - 2 <= xs[0] <= x0 + slack) or not (x0 + width - slack <= xs[-1] <= x0 + width + 2):
        return "%s spans x %d..%d, expected about %d..%d" % (what, xs[0], xs[-1], x0, x0 + width)
    return None


def bindings(session):
    """The keys config.dat binds, as xdotool names them."""
    out = session.run(os.path.join(session.args.bin, "veltrane-config"), "show",
                      os.path.join(session.args.game, "config.dat")).stdout
    names = {"LBUTTON": ("button", 1), "RBUTTON": ("button", 3), "MBUTTON": ("button", 2),
             "SPACE": ("key", "space"), "SHIFT": ("key", "shift"), "UP": ("key", "Up"),
             "DOWN": ("key", "Down"), "LEFT": ("key", "Left"), "RIGHT": ("key", "Right"),
             "RETURN": ("key", "Return"), "CONTROL": ("key", "ctrl"), "TAB": ("key", "Tab")}
    keys = {}
    for line in out.splitlines():
        field, _, value = line.partition("=")
        if field.startswith("key_"):
            if value in names:
                keys[field] = names[value]
            elif len(value) == 1:
                keys[field] = ("key", value.lower())
            else:
                keys[field] = ("key", value)
    return keys


# --- the steps ---

def check_window(s):
    w, h = s.geometry()[2:]
    if (w, h) != (640, 480):
        raise Failure("client area %dx%d, expected 640x480" % (w, h))
    hints = s.run("xprop", "-id", s.window, "WM_NORMAL_HINTS", check=False).stdout
    if "minimum size: 640 by 480" not in hints or "maximum size: 640 by 480" not in hints:
        raise Failure("the window does not tell the window manager it has one size: %s" % hints)
    # Without a window manager nothing refuses the request, so the game itself must put its
    # size back as soon as it sees the change, and keep it.
    s.xdo("windowsize", s.window, 800, 600)
    deadline = time.time() + 5
    while s.geometry()[2:] != (640, 480):
        if time.time() > deadline:
            raise Failure("resized to %dx%d: the window must keep 640x480" % s.geometry()[2:])
        time.sleep(0.1)
    for _ in range(10):
        time.sleep(0.1)
        if s.geometry()[2:] != (640, 480):
            raise Failure("the window left 640x480 again: %dx%d" % s.geometry()[2:])
    s.wait_for("window-640x480-after-resize", lambda p: None if letterbox(p) and p.share(
        (0, 40, 640, 440), is_dark) < 0.5 else "the picture does not fill the window")


def letterbox(p):
    return p.share((0, 0, 640, 40), is_black) >= 0.99 and p.share((0, 440, 640, 480), is_black) >= 0.99


def opening(s):
    def credit(p):
        if not letterbox(p):
            return "no letterbox bars"
        if p.count((120, 335, 540, 365), is_white) < 40:
            return "no credit text at y 340"
        return None

    def scene(p):
        if not letterbox(p):
            return "no letterbox bars"
        if p.share((0, 40, 640, 440), is_dark) > 0.5:
            return "the scene between the bars is dark"
        return None

    s.wait_for("opening-credit", credit)
    s.wait_for("opening-scene", scene)


def mission_select_complaint(p, names, top, thumb_at, addon_toggle=True):
    c = rows_complaint(p, names[top:top + 8])
    if c:
        return c
    t = thumb_top(p)
    if thumb_at is None:
        if t is not None:
            return "a scroll-bar thumb at y %d where the list has none" % t
    elif t is None or abs(t - thumb_at) > 3:
        return "thumb at y %s, expected %d" % (t, thumb_at)
    if addon_toggle and not p.columns_with(TOGGLE_LABEL, is_label):
        return "no list toggle"
    return None


def thumb_y(top, n=58, length=41):
    step = (300 - length) / float(n - 8)
    return 140 + int(step * top + 0.5)


def mission_select(s, names):
    s.click()  # a click leaves the opening

    def first_page(p):
        c = mission_select_complaint(p, names, 0, thumb_y(0))
        if c:
            return c
        if p.count(UP_LABEL, is_white) > 10:
            return "the up button is not faded at the top of the list"
        if p.count(DOWN_LABEL, is_label) < 30:
            return "the down button is not shown active"
        return label_complaint(p, "ADD-ON MISSIONS >>")

    return s.wait_for("mission-select", first_page)


def focus(s):
    """Frames run only while the window has the input focus: the live scene behind the list
    keeps still while another window has it."""
    live = (0, 0, 640, 480)  # the list and the pointer keep still: what moves is the scene
    a = s.shot()
    s.wait_for("focused-scene-moves", lambda p: None if changed_share(a, p, live, 8) > 0.001
               else "the scene does not move", timeout=20, keep=False)
    root = s.run("xwininfo", "-root").stdout
    root_id = re.search(r"Window id: (\S+)", root).group(1)
    s.xdo("windowfocus", root_id)
    time.sleep(0.5)  # a frame already running finishes
    first = s.shot()
    time.sleep(2.0)
    second = s.shot()
    s.alive()
    if changed_share(first, second, (0, 0, 640, 480), 0) > 0:
        second.save_png(os.path.join(s.args.out, "FAILED-unfocused-frozen.png"))
        raise Failure("the picture changed while the window had no focus: frames ran")
    s.keep(second, "unfocused-frozen")
    s.passed("unfocused-frozen")
    s.xdo("windowfocus", s.window)
    s.wait_for("refocused-resumes", lambda p: None if changed_share(second, p, live, 8) > 0.001
               else "the scene stays frozen after the focus came back", timeout=20)


def hover_and_pointer(s, names):
    s.point_at(400, ROW_Y0 + 12)

    def hovered(p):
        c = row_complaint(p, 0, names[0], is_light_red)
        if c:
            return "hovered " + c
        if p.columns_with(row_box(0), is_list_blue):
            return "row 0 still has blue text"
        return row_complaint(p, 1, names[1], is_list_blue)

    s.wait_for("row-under-pointer-light-red", hovered)
    s.point_at(100, 125)

    def pointer(p):
        vertical = sum(1 for y in range(140, 480)
                       if any(is_pointer_red(*p.pixel(x, y)) for x in range(98, 103)))
        horizontal = sum(1 for x in range(0, 640)
                         if any(is_pointer_red(*p.pixel(x, y)) for y in range(123, 128)))
        elsewhere = sum(1 for y in range(140, 480) if is_pointer_red(*p.pixel(50, y)))
        if vertical < 0.9 * 340 or horizontal < 0.9 * 640:
            return "no red pointer lines through (100, 125) (%d, %d)" % (vertical, horizontal)
        if elsewhere > 0.3 * 340:
            return "red line at x 50 too"
        return row_complaint(p, 0, names[0], is_list_blue)

    s.wait_for("pointer-lines", pointer)


def scroll(s, names, addons):
    s.point_at(450, 422)
    s.click()

    def down_one(p):
        c = mission_select_complaint(p, names, 1, thumb_y(1))
        if c:
            return c
        if p.count(UP_LABEL, is_white) < 30:
            return "the up button is not active below the top"
        return None

    s.wait_for("down-zone-scrolls-one-row", down_one)

    # Drag the thumb to the bottom of the track.
    s.point_at(TRACK_X, thumb_y(1) + 20)
    s.xdo("mousedown", 1)
    time.sleep(0.2)
    for _ in range(5):
        s.move_by(0, 60)
        time.sleep(0.15)
    s.xdo("mouseup", 1)

    def at_bottom(p):
        c = mission_select_complaint(p, names, 50, thumb_y(50))
        if c:
            return c
        if p.count(DOWN_LABEL, is_white) > 10:
            return "the down button is not faded at the end of the list"
        return None

    s.wait_for("thumb-dragged-to-the-end", at_bottom)

    s.point_at(400, 451)
    s.click()
    lengths = sorted(text_end(len(n)) for n in addons)

    def addon_list(p):
        ends = []
        for r in range(8):
            xs = sorted(set(p.columns_with(row_box(r), is_list_blue) +
                            p.columns_with(row_box(r), is_light_red)))
            if xs:
                ends.append(xs[-1])
            elif r < len(addons):
                return "add-on row %d is empty" % r
        if len(ends) != min(len(addons), 8):
            return "%d add-on rows, expected %d" % (len(ends), len(addons))
        for got, want in zip(sorted(ends), lengths):
            if not (want - 20 < got <= want + 1):
                return "add-on rows end at %s, expected %s" % (sorted(ends), lengths)
        if len(addons) <= 8 and thumb_top(p) is not None:
            return "a thumb shows for %d add-ons" % len(addons)
        c = label_complaint(p, "<< STANDARD MISSIONS")
        if c:
            return c
        return None

    s.wait_for("addon-list", addon_list)
    s.click()
    s.wait_for("back-to-standard-list", lambda p: mission_select_complaint(p, names, 50,
                                                                            thumb_y(50)))

    # And the thumb back to the top.
    s.point_at(TRACK_X, thumb_y(50) + 20)
    s.xdo("mousedown", 1)
    time.sleep(0.2)
    for _ in range(5):
        s.move_by(0, -80)
        time.sleep(0.15)
    s.xdo("mouseup", 1)
    s.wait_for("thumb-dragged-to-the-top",
               lambda p: mission_select_complaint(p, names, 0, thumb_y(0)))


def open_row(s, names, top, row, title):
    """Points at a list row, checks that it lights up, clicks and checks the briefing."""
    s.point_at(ROW_X0 + 10, ROW_Y0 + ROW_STEP * row + 12)
    s.wait_for("hover-%s" % names[top + row].replace(" ", "_"),
               lambda p: row_complaint(p, row, names[top + row], is_light_red), keep=False)
    s.click()

    def briefing(p):
        c = centred_text_complaint(p, (0, 30, 640, 70), is_briefing_yellow, 8, 60, "BRIEFING")
        if c:
            return c
        c = centred_text_complaint(p, (0, 90, 640, 114), is_title_orange, len(title), 18,
                                   "title %r" % title)
        if c:
            return c
        if p.count((250, 430, 600, 454), is_white) < 60:
            return "no LEFT CLICK TO BEGIN"
        if p.count((230, 180, 630, 420), is_white) < 150:
            return "no briefing text"
        return None

    return s.wait_for("briefing-%s" % title.replace(" ", "_"), briefing)


def lit_rectangle(p, x0, y0, x1, y1):
    """A picture fills the rectangle, and only the dimmed background lies around it."""
    def lit(r, g, b):
        return not is_dark(r, g, b)
    inside = p.share((x0 + 2, y0 + 2, x1 - 2, y1 - 2), lit)
    around = max(p.share((x0 - 18, y0, x0 - 4, y1), lit), p.share((x1 + 4, y0, x1 + 22, y1), lit),
                 p.share((x0, y0 - 16, x1, y0 - 4), lit), p.share((x0, y1 + 4, x1, y1 + 16), lit))
    return inside >= 0.3 and around <= 0.05


def picture_rectangle(s, p):
    """A briefing shows one picture at (40, 180)-(200, 330), or two at (40, 130)-(200, 280) and
    (40, 300)-(200, 450): exactly one of the two layouts."""
    one = lit_rectangle(p, 40, 180, 200, 330)
    two = lit_rectangle(p, 40, 130, 200, 280) and lit_rectangle(p, 40, 300, 200, 450)
    if one == two:
        raise Failure("briefing pictures: one-picture layout %s, two-picture layout %s"
                      % (one, two))
    s.passed("briefing %s" % ("picture at (40, 180)-(200, 330)" if one else
                              "pictures at (40, 130)-(200, 280) and (40, 300)-(200, 450)"))


def hud_complaint(p, crosshair=True):
    if p.count(STATE_WORD, is_health_green) < 40:
        return "no green STATE"
    xs = p.columns_with(HEALTH_WORD, is_health_green)
    if not xs or abs((xs[0] + xs[-1]) / 2.0 - 195) > 8:
        return "no health word centred at x 195"
    if p.count(AMMO, is_white) < 40:
        return "no ammunition figures"
    if p.count(WEAPON_NAME, is_white) < 20:
        return "no weapon name"
    red = p.count(CROSSHAIR, is_pure_red)
    if crosshair and red < 12:
        return "no red crosshair"
    if not crosshair and red > 3:
        return "a crosshair in the third-person view"
    return None


def enter_mission(s, name, crosshair=True, hud=True):
    """Clicks through the briefing; the mission fades in from black to its heads-up display.
    (A sniper rifle's scope shows no crosshair.)"""
    s.click()
    s.wait_for("%s-fade-in" % name, lambda p: None if p.mean_light((0, 0, 640, 480)) < 40 and
               p.count((0, 30, 640, 70), is_briefing_yellow) < 20
               else "no dark fade-in after the briefing", timeout=30, keep=False)
    if hud:
        return s.wait_for("%s-hud" % name, steady(lambda p: hud_complaint(p, crosshair), AMMO))
    return None


def steady(test, box):
    """test, and the white text of box the same as in the picture before: the fade-in that
    dims everything at a mission start has run out."""
    before = []

    def check(p):
        c = test(p)
        count = p.count(box, is_white)
        last = before[-1] if before else -100
        before.append(count)
        if c:
            return c
        return None if abs(count - last) <= 2 else "the picture is still fading in"
    return check


def masks_agree(a, b, box, test, share=0.98):
    ma, mb = a.mask(box, test), b.mask(box, test)
    return sum(1 for x, y in zip(ma, mb) if x == y) >= share * len(ma)


def training(s, keys, start):
    # Standing still the view keeps still; walking forward with the bound key brings what is
    # ahead closer: left of the middle it moves left, right of it right.
    a = s.shot()
    time.sleep(0.6)
    b = s.shot()
    still = changed_share(a, b, SCENE)
    s.hold(keys["key_forward"], 1.2)
    ahead = [30, 45, 60]

    def walked(p):
        if changed_share(b, p, SCENE) <= max(0.1, 4 * still):
            return "the view did not change: still %.3f" % still
        left, right = best_shift(b, p, ahead, 20, 300, 120), best_shift(b, p, ahead, 340, 620, 120)
        if left > -8 or right < 8:
            return "the view does not spread out from the middle (%d, %d)" % (left, right)
        return None

    s.wait_for("walked-forward", walked, timeout=10)

    # Turning right with the mouse moves the picture left, turning back moves it right.
    time.sleep(0.3)
    a = s.shot()
    s.move_by(24, 0)
    rows = [40, 70, 100, 130, 160]
    right = s.wait_for("turned-right", lambda p: None if best_shift(a, p, rows) < -20
                       else "picture moved %d, not left" % best_shift(a, p, rows), timeout=10)
    s.move_by(-24, 0)
    s.wait_for("turned-back", lambda p: None if best_shift(right, p, rows) > 20
               else "picture moved %d, not right" % best_shift(right, p, rows), timeout=10)

    # Fire: the magazine figure drops.
    s.hold(keys["key_fire"], 0.5)
    fired = s.wait_for("fired", lambda p: None if not masks_agree(start, p, MAGAZINE, is_white)
                       else "the magazine figure did not change", timeout=10)
    # Reload: the notice, then a full magazine and a smaller reserve.
    s.press(keys["key_reload"])
    s.wait_for("reloading", lambda p: None if p.count(NOTICE, is_white) > 150
               else "no RELOADING notice", timeout=10)
    reloaded = s.wait_for("reloaded", lambda p: None if (
        masks_agree(start, p, MAGAZINE, is_white) and not masks_agree(start, p, RESERVE, is_white)
        and p.count(NOTICE, is_white) < 20) else "magazine not refilled from the reserve",
        timeout=15)
    # Switch weapons: the notice and another weapon name.
    s.press(keys["key_switch_weapon"])
    s.wait_for("changing-weapon", lambda p: None if p.count(NOTICE, is_white) > 120
               else "no CHANGING notice", timeout=10)
    s.wait_for("other-weapon", lambda p: None if (
        not masks_agree(start, p, WEAPON_NAME, is_white, 0.995) and
        not masks_agree(reloaded, p, AMMO, is_white) and p.count(NOTICE, is_white) < 20)
        else "the weapon name and its figures did not change", timeout=15)

    # F1: the view from behind has no crosshair; F1 again brings the eyes back.
    s.xdo("key", "F1")
    s.wait_for("F1-third-person", lambda p: hud_complaint(p, crosshair=False), timeout=10)
    s.xdo("key", "F1")
    s.wait_for("F1-first-person", hud_complaint, timeout=10)

    # F2: the thin frame, then nothing, then the panels again.
    def frame_mode(p):
        left = p.share((0, 0, 1, 480), is_frame_green)
        top = p.share((0, 0, 640, 1), is_frame_green)
        if left < 0.9 or top < 0.9:
            return "no health-coloured frame (%.2f, %.2f)" % (left, top)
        if p.count(STATE_WORD, is_health_green) > 5:
            return "the panels still show"
        if p.count((10, 450, 228, 472), is_white) < 20:
            return "no weapon name at the bottom left"
        return None

    def bare_mode(p):
        if p.share((0, 0, 1, 480), is_frame_green) > 0.5:
            return "the frame still shows"
        if p.count(STATE_WORD, is_health_green) > 5 or p.count(WEAPON_NAME, is_white) > 5:
            return "panels still show"
        if p.count(CROSSHAIR, is_pure_red) < 12:
            return "no crosshair"
        return None

    s.xdo("key", "F2")
    s.wait_for("F2-frame-mode", frame_mode, timeout=10)
    s.xdo("key", "F2")
    s.wait_for("F2-bare-mode", bare_mode, timeout=10)
    s.xdo("key", "F2")
    s.wait_for("F2-panels-again", hud_complaint, timeout=10)

    # F12: the mission starts again: dark fade-in, then the first weapon with full figures.
    s.xdo("key", "F12")
    s.wait_for("F12-restart-fade", lambda p: None if p.mean_light((0, 0, 640, 480)) < 50
               else "no fade-in after F12", timeout=10, keep=False)
    s.wait_for("F12-restarted", lambda p: hud_complaint(p) or (
        None if masks_agree(start, p, AMMO, is_white) and
        masks_agree(start, p, WEAPON_NAME, is_white, 0.995)
        else "not the starting weapon and figures"), timeout=20)


def back_to_list(s, names, top):
    s.xdo("key", "Escape")
    s.wait_for("escape-to-mission-select",
               lambda p: mission_select_complaint(p, names, top, thumb_y(top)), timeout=30)


def scoped_weapon(s, keys):
    def corners_black(p):
        # (below the line where a slow machine's PROCESSING SPEED warning shows)
        return min(p.share((0, 30, 100, 110), is_black), p.share((540, 30, 640, 110), is_black))

    s.wait_for("sniper-unzoomed", lambda p: None if corners_black(p) < 0.5
               else "the corners are black before zooming", timeout=10, keep=False)
    s.press(keys["key_zoom"])
    s.wait_for("zoomed-scope", lambda p: None if corners_black(p) > 0.95 and
               p.mean_light((220, 60, 420, 200)) > 20 else "no scope picture", timeout=10)
    s.press(keys["key_zoom"])
    s.wait_for("zoom-off", lambda p: None if corners_black(p) < 0.5
               else "the scope stays", timeout=10)


def list_top_shown(p, names):
    """The list_top whose eight rows match the picture, or None."""
    for top in range(0, len(names) - 7):
        if rows_complaint(p, names[top:top + 8]) is None:
            return top
    return None


def scroll_to(s, names, row):
    """Drags the scroll-bar thumb from the top of the list until the list shows the row; gives
    the list_top then shown."""
    want = max(0, min(row - 3, len(names) - 8))
    s.point_at(TRACK_X, thumb_y(0) + 20)
    s.xdo("mousedown", 1)
    time.sleep(0.2)
    for _ in range(3):
        s.move_by(0, (thumb_y(want) - thumb_y(0)) // 3)
        time.sleep(0.15)
    s.xdo("mouseup", 1)
    s.point_at(100, 125)

    def shows_row(p):
        top = list_top_shown(p, names)
        return None if top is not None and top <= row < top + 8 else \
            "the list does not show %s" % names[row]

    return list_top_shown(s.wait_for("scrolled-to-%s" % names[row], shows_row), names)


def result(s, title):
    def failure_screen(p):
        c = centred_text_complaint(p, (0, 40, 640, 80), is_result_magenta, 6, 50, "RESULT")
        if c:
            return c
        c = centred_text_complaint(p, (0, 100, 640, 124), lambda r, g, b: b >= 200 and
                                   80 <= r <= 130 and 100 <= g <= 150, len(title), 18, "title")
        if c:
            return c
        c = centred_text_complaint(p, (0, 150, 640, 180), is_pure_red, len("mission failure"),
                                   25, "mission failure")
        if c:
            return c
        for y in (210, 260, 310, 360, 410):
            if p.count((0, y, 640, y + 30), is_white) < 60:
                return "no figures at y %d" % y
        return None

    return s.wait_for("result-mission-failure", failure_screen, timeout=240)


def play(s):
    names = list_names(s.args.source)
    if len(names) < 58:
        raise Failure("cannot read the mission list names")
    addons = addon_names(s.args.game)
    keys = bindings(s)
    s.start_game()
    opening(s)
    check_window(s)
    mission_select(s, names)
    focus(s)
    hover_and_pointer(s, names)
    scroll(s, names, addons)

    p = open_row(s, names, 0, 0, "TRAINING YARD training")
    picture_rectangle(s, p)
    start = enter_mission(s, "training")
    training(s, keys, start)
    back_to_list(s, names, 0)

    # A mission that gives a scoped weapon: the sniper rifle of DUEL_EXT.
    duel = names.index("DUEL_EXT")
    open_row(s, names, 0, duel, "DUEL extermination")
    enter_mission(s, "duel", crosshair=False)
    scoped_weapon(s, keys)
    back_to_list(s, names, 0)

    # An extermination mission played to its result: the player stands and is shot. The game
    # seeds its draws from the clock, so the mission is one whose squad finds a player who stands
    # still whatever the draws (in runs of 80 seeds the idle player fell within 32 s every time).
    row = names.index("ALLEY_EXT2")
    top = scroll_to(s, names, row)
    open_row(s, names, top, row - top, "ALLEY extermination2")
    enter_mission(s, "alley2", hud=False)  # the player may be hit at once: no steady display
    result(s, "ALLEY extermination2")
    s.click()
    s.wait_for("result-click-to-mission-select",
               lambda p: mission_select_complaint(p, names, top, thumb_y(top)), timeout=30)
    s.xdo("key", "Escape")
    code = s.wait_exit()
    if code != 1:
        raise Failure("Escape in the mission select ended the game with %d, expected 1" % code)
    s.passed("escape-quits (exit code 1)")

    # Closing the window ends the game the normal way too.
    s.start_game()
    # Only a running game matters here: on a loaded machine the opening may already have handed
    # over to the mission select by the time a picture is taken.
    s.wait_for("second-start-running", lambda p: None if p.share((0, 40, 640, 440), is_dark) < 0.5
               else "no lit picture", keep=False)
    s.close_window()
    code = s.wait_exit()
    if code != 1:
        raise Failure("closing the window ended the game with %d, expected 1" % code)
    if "error" in s.stderr_text():
        raise Failure("errors on standard error: %s" % s.stderr_text())
    s.passed("close-window (exit code 1)")


def main():
    args = x_display.folder_arguments("bin", "game", "source", "out")
    if x_display.skipped_without(("Xvfb", "xdotool", "xwininfo", "xprop", "import")):
        return 77
    x_display.fresh_picture_folder(args.out)
    s = Session(args)
    began = time.time()
    try:
        s.start_xvfb()
        play(s)
    except Failure as e:
        print("FAIL: %s" % e)
        if s.game is not None:
            print("  stderr: %s" % s.stderr_text())
        print("  pictures in %s" % args.out)
        return 1
    finally:
        s.stop()
    print("all steps passed in %.0f s; pictures in %s" % (time.time() - began, args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
