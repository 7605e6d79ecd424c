#!/usr/bin/python3
"""Prints what a screen reader hears gain the focus in the program whose process id is the first
argument, for the seconds given as the second: one line "role|name" per focus event, as it comes.
A pop-up menu is told this way only: Qt leaves pop-ups out of the application's tree."""
import sys

import pyatspi
from gi.repository import GLib

pid = int(sys.argv[1])


def focused(event):
    try:
        if event.detail1 == 1 and event.source.get_process_id() == pid:
            print("|".join([event.source.getRoleName(), event.source.name or ""]), flush=True)
    except Exception:  # a node that went away before it was read
        pass


pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
GLib.timeout_add(int(float(sys.argv[2]) * 1000), pyatspi.Registry.stop)
print("listening", flush=True)
pyatspi.Registry.start()
