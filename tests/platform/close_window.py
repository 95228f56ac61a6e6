#!/usr/bin/env python3
"""Asks an X window to close the way a window manager's close button does: a WM_DELETE_WINDOW
client message. Usage: close_window.py WINDOW_ID (the display comes from DISPLAY)."""
import os
import sys

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import x_display  # noqa: E402

try:
    x_display.close_window(None, sys.argv[1])
except x_display.Failure as e:
    sys.exit(str(e))
