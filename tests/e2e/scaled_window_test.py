#!/usr/bin/env python3
"""The real game on a large screen (Xvfb 2560 x 1600): a window two and three times 640 x 480, and
full screen, each with another way of scaling the picture up (veltrane.ini). In each, the picture
fills the place it must (black around it where the filter leaves bars), the mission select's
pointer lines up with the window pixel the mouse is on, and a click on a row opens that row's
briefing. The screenshots go to the artifact folder.

  scaled_window_test.py --bin BIN_DIR --game GAME_DIR --source SOURCE_DIR --out ARTIFACT_DIR

Exits 0 when every case passed, 1 on the first failure, 77 when Xvfb, xdotool or ImageMagick is
not installed.
"""
import argparse
import os
import re
import shutil
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pictures  # noqa: E402
import play_test  # noqa: E402
import x_display  # noqa: E402
from play_test import (Failure, ROW_X0, ROW_Y0, ROW_STEP, centred_text_complaint,  # noqa: E402
                       is_black, is_briefing_yellow, is_light_red, is_pointer_red,
                       is_title_orange, list_names, mission_select_complaint, row_complaint,
                       thumb_y)

SCREEN = (2560, 1600)

# window_scale, scale_filter, render_scale, full screen; the client area; where the picture is
# shown in it (x, y, w, h); the list row clicked (rows whose titles differ in length from their
# neighbours', so a click one row off opens a briefing that shows it).
CASES = [
    ("2", "integer", "1", False, (1280, 960), (0, 0, 1280, 960), 6),
    ("auto", "nearest", "native", False, (1920, 1440), (0, 0, 1920, 1440), 4),
    ("1", "integer", "1", True, SCREEN, (320, 80, 1920, 1440), 3),
]


def mission_titles(source):
    with open(os.path.join(source, "src", "flow", "missions.cpp")) as f:
        text = f.read()
    return re.findall(r'\{"\./data/map\d+/",\s*"[^"]*",\s*"\d",\s*"\d",\s*"[^"]*",\s*"([^"]*)"',
                      text)


class ScaledSession(play_test.Session):
    """A session whose game runs in a folder of its own with a veltrane.ini, and whose pictures
    are the window's whole client area, brought back to the picture's 640 x 480 pixels."""

    def __init__(self, args, case):
        super().__init__(args)
        self.case = case
        self.full_client = None

    def prepare_folder(self):
        folder = os.path.join(self.work, "game")
        os.makedirs(folder)
        for name in ("data", "addon"):
            os.symlink(os.path.join(self.args.game, name), os.path.join(folder, name))
        shutil.copy(os.path.join(self.args.game, "config.dat"), folder)
        window_scale, scale_filter, render_scale, full = self.case[:4]
        self.run(os.path.join(self.args.bin, "veltrane-config"), "set",
                 os.path.join(folder, "config.dat"), "fullscreen=%d" % full)
        with open(os.path.join(folder, "veltrane.ini"), "w") as f:
            f.write("window_scale = %s\nscale_filter = %s\nrender_scale = %s\n"
                    % (window_scale, scale_filter, render_scale))
        self.args.game = folder

    def shown(self):
        return self.case[5]

    def shot(self):
        """The client area as the screen shows it, kept whole in self.full_client, and as the
        640 x 480 picture: each picture pixel read at the centre of its place on the screen."""
        w, h = self.case[4]
        full = pictures.grab(self.env, self.origin[0], self.origin[1], w, h)
        self.full_client = full
        sx, sy, sw, sh = self.shown()
        rgb = bytearray(640 * 480 * 3)
        for y in range(480):
            wy = sy + (2 * y + 1) * sh // 960
            row = full.rgb[wy * w * 3:(wy + 1) * w * 3]
            for x in range(640):
                wx = sx + (2 * x + 1) * sw // 1280
                rgb[(y * 640 + x) * 3:(y * 640 + x) * 3 + 3] = row[wx * 3:wx * 3 + 3]
        return pictures.Picture(640, 480, bytes(rgb))

    def window_pixel(self, px, py, corner):
        """The window pixel of picture pixel (px, py): its first one, or its last (corner)."""
        sx, sy, sw, sh = self.shown()
        k = sw // 640
        if corner:
            return sx + px * sw // 640 + k - 1, sy + py * sh // 480 + k - 1
        return sx + px * sw // 640, sy + py * sh // 480

    def point_at(self, x, y, corner=False):
        wx, wy = self.window_pixel(x, y, corner)
        self.xdo("mousemove", "--window", self.window, wx, wy)
        self.px, self.py = x, y


def bars_complaint(s):
    """Everything outside the picture's place is black."""
    full = s.full_client
    sx, sy, sw, sh = s.shown()
    w, h = full.width, full.height
    boxes = [b for b in [(0, 0, w, sy), (0, sy + sh, w, h), (0, sy, sx, sy + sh),
                         (sx + sw, sy, w, sy + sh)] if b[2] > b[0] and b[3] > b[1]]
    for box in boxes:
        if full.share(box, is_black) < 1.0:
            return "the bar %s is not black" % (box,)
    return None


def pointer_complaint(p, px, py):
    """The game's pointer lines are on column px and row py of the picture: more pointer red there
    than on the columns and rows beside them (which carry its faint bands)."""
    left_scene = (0, py - 1, 270, py + 2)
    rows = {y: p.count((0, y, 270, y + 1), is_pointer_red) for y in (py - 1, py, py + 1)}
    cols = {x: p.count((x, 100, x + 1, 138), is_pointer_red) for x in (px - 1, px, px + 1)}
    if rows[py] < 200 or max(rows[py - 1], rows[py + 1]) >= rows[py] // 2:
        return "the pointer's line is not on row %d: %s (over %s)" % (py, rows, left_scene)
    if cols[px] < 30 or max(cols[px - 1], cols[px + 1]) >= cols[px] // 2:
        return "the pointer's line is not on column %d: %s" % (px, cols)
    return None


def run_case(s, names, titles):
    window_scale, scale_filter, render_scale, full, client, shown, row = s.case
    label = "%s-%s-%s%s" % (window_scale, scale_filter, render_scale, "-full" if full else "")
    s.prepare_folder()
    s.start_game()
    if full:
        # SDL asks the window manager for the whole screen; with none on Xvfb, do what one would.
        s.xdo("windowsize", s.window, client[0], client[1])
        deadline = time.time() + 10
        while tuple(s.geometry()[2:]) != client and time.time() < deadline:
            time.sleep(0.1)
    size = tuple(s.geometry()[2:])
    if size != client:
        raise Failure("%s: client area %dx%d, expected %dx%d" % ((label,) + size + client))
    s.passed("%s: client area %dx%d" % ((label,) + size))
    s.point_at(100, 240)  # off the list, where a click in the mission select does nothing

    def first_page(p):
        c = mission_select_complaint(p, names, 0, thumb_y(0)) or bars_complaint(s)
        if c:
            s.click()  # leaves the opening, once the game is ready to see it
        return c

    s.wait_for("%s-mission-select" % label, first_page)
    # The mouse on the last window pixel of a picture pixel: the pointer is on that picture pixel.
    px, py = 402, ROW_Y0 + ROW_STEP * row + 12
    s.point_at(px, py, corner=True)
    s.wait_for("%s-hover-row-%d" % (label, row),
               lambda p: row_complaint(p, row, names[row], is_light_red) or
               pointer_complaint(p, px, py))
    s.point_at(px, py)  # and on its first
    s.wait_for("%s-pointer-first-pixel" % label, lambda p: pointer_complaint(p, px, py), keep=False)
    s.click()
    title = titles[row]

    def briefing(p):
        return (centred_text_complaint(p, (0, 30, 640, 70), is_briefing_yellow, 8, 60, "BRIEFING") or
                centred_text_complaint(p, (0, 90, 640, 114), is_title_orange, len(title), 18,
                                       "title %r" % title))

    s.wait_for("%s-briefing-%s" % (label, title.replace(" ", "_")), briefing)
    s.full_client.save_png(os.path.join(s.args.out, "%s-whole-window.png" % label))
    s.close_window()
    s.wait_exit()


def main():
    args = x_display.folder_arguments("bin", "game", "source", "out")
    if x_display.skipped_without(("Xvfb", "xdotool", "xwininfo", "import")):
        return 77
    x_display.fresh_picture_folder(args.out)
    names = list_names(args.source)
    titles = mission_titles(args.source)
    if len(names) < 58 or len(titles) != len(names):
        print("FAIL: cannot read the mission table")
        return 1
    xvfb = None
    for case in CASES:
        s = ScaledSession(argparse.Namespace(**vars(args)), case)
        try:
            if xvfb is None:
                s.start_xvfb("%dx%dx24" % SCREEN)
                xvfb, display = s.xvfb, s.env["DISPLAY"]
            else:
                s.env["DISPLAY"] = display
            run_case(s, names, titles)
        except Failure as e:
            print("FAIL: %s" % e)
            if s.game is not None:
                print("  stderr: %s" % s.stderr_text())
            print("  pictures in %s" % args.out)
            s.xvfb = xvfb
            s.stop()
            return 1
        s.xvfb = None  # the next case uses the same screen
        s.stop()
    x_display.stop_xvfb(xvfb)
    print("all cases passed; pictures in %s" % args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
