#!/usr/bin/env python3
"""The installed game started the way a player starts it from the menu: the command of the menu
entry, run as an ordinary user with the PATH a login gives, in a real X window under Xvfb. The
opening must show (the play test's own checks of the letterbox, the credits and the scene), and
closing the window must end the game. Then the entry's Settings action, from the home folder: the
settings window must show the player's key bindings (the setup test's own checks of its first
page), and closing it must end it with the player's settings files as they were.

  menu_start.py USER DESKTOP_FILE OUT_DIR

Exits 0 when both windows were seen and ended so, 1 otherwise; the screenshots stay in OUT_DIR.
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
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "setup"))
import play_test  # noqa: E402
import setup_window_test  # noqa: E402
import x_display  # noqa: E402

MAIN_GROUP, SETTINGS_GROUP = "[Desktop Entry]", "[Desktop Action Settings]"


def menu_command(desktop_file, wanted=MAIN_GROUP):
    """The Exec line of a group of the entry, without the field codes a launcher fills in."""
    group = None
    with open(desktop_file) as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                group = line
            elif group == wanted and line.startswith("Exec="):
                return [w for w in shlex.split(line[5:]) if not re.fullmatch(r"%[a-zA-Z]", w)]
    raise play_test.Failure("%s has no Exec line in %s" % (desktop_file, wanted))


def folder_bytes(path):
    """Every file of a folder with its bytes."""
    found = {}
    for name in sorted(os.listdir(path)):
        with open(os.path.join(path, name), "rb") as f:
            found[name] = f.read()
    return found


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

    def __init__(self, args, user):
        super().__init__(args)
        self.user = user
        self.home = pwd.getpwnam(user).pw_dir

    def start(self, command, title, cwd, stdout=subprocess.DEVNULL):
        """Runs `command` as the user and waits for its window called `title`."""
        env = ["HOME=" + self.home, "USER=" + self.user, "LOGNAME=" + self.user,
               "PATH=" + login_path(), "DISPLAY=" + self.env["DISPLAY"], "SDL_AUDIODRIVER=dummy"]
        if getattr(self, "err", None):
            self.err.close()
        self.err_path = os.path.join(self.work, "stderr-%d.txt" % time.time_ns())
        self.err = open(self.err_path, "w")
        self.game = subprocess.Popen(["runuser", "-u", self.user, "--", "env", "-i"] + env +
                                     command, cwd=cwd, stdout=stdout, stderr=self.err)
        self.window = x_display.wait_for_window(self.env, self.game, title, self.stderr_text)
        self.origin = self.geometry()[:2]


def play(s, desktop_file):
    command = menu_command(desktop_file)
    print("menu command: %s (as %s)" % (" ".join(command), s.user))
    s.start(command, "Veltrane", "/")
    play_test.opening(s)
    s.close_window()
    code = s.wait_exit(30)
    print("the opening showed; closing the window ended the game (exit %d)" % code)


def settings(s, desktop_file):
    """The Settings action, started in the home folder as a desktop starts it, then closed."""
    command = menu_command(desktop_file, SETTINGS_GROUP)
    print("Settings action: %s (as %s)" % (" ".join(command), s.user))
    folder = os.path.join(s.home, ".config", "veltrane")
    before = folder_bytes(folder)
    out_path = os.path.join(s.work, "settings-out.txt")
    with open(out_path, "w") as out:
        s.start(command, "Veltrane setup", s.home, stdout=out)
    setup_window_test.first_look(s)
    s.close_window()
    code = s.wait_exit(30)
    with open(out_path) as f:
        said = f.read().strip()
    if code != 0 or said != "cancelled: nothing was written":
        raise play_test.Failure("closing the settings window: exit %d, \"%s\"" % (code, said))
    if folder_bytes(folder) != before:
        raise play_test.Failure("closing the settings window changed the files in %s" % folder)
    print("the settings window showed the bindings; closing it wrote nothing")


def main():
    user, desktop_file, out = sys.argv[1], sys.argv[2], os.path.abspath(sys.argv[3])
    os.makedirs(out, exist_ok=True)
    args = type("Args", (), {"out": out})()
    s = MenuSession(args, user)
    try:
        s.start_xvfb()
        play(s, desktop_file)
        settings(s, desktop_file)
    except (play_test.Failure, setup_window_test.Failure) as e:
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
