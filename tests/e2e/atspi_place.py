#!/usr/bin/python3
"""Prints the screen place "X Y" of the centre of a push button of another program (a desktop's panel),
found by what the AT-SPI tree tells of it, as a screen reader user's tools find it: a panel's tray icon
is named after its item's title (Plasma), or has no name and the title as its description (LXQt). Exits
1 if no such button is there, or it has no place yet.

  atspi_place.py PID NAME"""
import sys

import pyatspi

import atspi_windows


def find(node, name):
    try:
        told = node.name or node.description
        if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and told == name:
            return node
        for i in range(node.childCount):
            found = find(node.getChildAtIndex(i), name)
            if found is not None:
                return found
    except Exception:  # a node that went away while it was read
        pass
    return None


pid, name = int(sys.argv[1]), sys.argv[2]
for application in atspi_windows.applications(pid):
    button = find(application, name)
    if button is None:
        continue
    box = button.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if box.width > 0 and box.height > 0:
        print(box.x + box.width // 2, box.y + box.height // 2)
        sys.exit(0)
sys.exit(1)
