#!/usr/bin/python3
"""Prints the text of each alarm window on screen of the program whose process id is the argument,
one line each, as a screen reader is told it: the last line of the window's description."""
import sys

import pyatspi

import atspi_windows

for window in atspi_windows.windows(int(sys.argv[1]), "アラーム通知"):
    try:
        if window.getState().contains(pyatspi.STATE_SHOWING):
            print((window.description or "").split("\n")[-1])
    except Exception:  # a window that went away while it was read
        pass
