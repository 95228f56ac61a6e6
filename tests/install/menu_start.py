#!/usr/bin/env python3
"""The installed game started the way a player starts it from the menu: the command of the menu
entry, run as an ordinary user with the PATH a login gives, in a real X window under Xvfb. The
opening must show (the play test's own checks of the letterbox, the credits and the scene), and
closing the window must end the game.

  menu_start.py USER DESKTOP_FILE OUT_DIR

Exits 0 when the opening was seen and the game ended, 1 otherwise; the screenshots stay in
OUT_DIR.
"""
import os
import pwd
import re
import shlex
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import play_test  # noqa: E402


def menu_command(desktop_file):
    """The Exec line of the entry's main group, without the field codes a launcher fills in."""
    group = None
    with open(desktop_file) as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and line.startswith("Exec="):
                return [w for w in shlex.split(line[5:]) if not re.fullmatch(r"%[a-zA-Z]", w)]
    raise play_test.Failure("%s has no Exec line" % desktop_file)


def login_path():
    """The PATH that login gives an ordinary user on this system (/etc/login.defs)."""
    with open("/etc/login.defs") as f:
        for line in f:
            m = re.match(r"\s*ENV_PATH\s+PATH=(\S+)", line)
            if m:
                return m.group(1)
    return "/usr/local/bin:/usr/bin:/bin:/usr/local/games:/usr/games"


class MenuSession(play_test.Session):
    """A play-test session whose game is the menu entry's command, run as `user`."""

    def __init__(self, args, user, command):
        super().__init__(args)
        self.user = user
        self.command = command

    def start_game(self):
        home = pwd.getpwnam(self.user).pw_dir
        env = ["HOME=" + home, "USER=" + self.user, "LOGNAME=" + self.user, "PATH=" + login_path(),
               "DISPLAY=" + self.env["DISPLAY"], "SDL_AUDIODRIVER=dummy"]
        self.err_path = os.path.join(self.work, "stderr.txt")
        self.err = open(self.err_path, "w")
        self.game = subprocess.Popen(["runuser", "-u", self.user, "--", "env", "-i"] + env +
                                     self.command, cwd="/", stdout=subprocess.DEVNULL,
                                     stderr=self.err)
        deadline = time.time() + 60
        while not self.window:
            if self.game.poll() is not None:
                raise play_test.Failure("the game ended before its window came up (exit %d): %s"
                                        % (self.game.returncode, self.stderr_text()))
            if time.time() > deadline:
                raise play_test.Failure("no game window within 60 s")
            time.sleep(0.1)
            self.window = self.window_named("Veltrane")
        self.origin = self.geometry()[:2]


def main():
    user, desktop_file, out = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
    os.makedirs(out, exist_ok=True)
    args = type("Args", (), {"out": out})()
    s = MenuSession(args, user, menu_command(desktop_file))
    try:
        s.start_xvfb()
        print("menu command: %s (as %s)" % (" ".join(s.command), user))
        s.start_game()
        play_test.opening(s)
        s.close_window()
        code = s.wait_exit(30)
        print("the opening showed; closing the window ended the game (exit %d)" % code)
    except play_test.Failure as e:
        print("FAIL: %s" % e)
        if s.game is not None:
            print("  stderr: %s" % s.stderr_text())
        print("  pictures in %s" % out)
        return 1
    finally:
        s.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
