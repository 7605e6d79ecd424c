#!/usr/bin/python3
"""Prints the screen place "X Y" of the centre of a button of another program (a desktop's panel),
found by what the AT-SPI tree tells of it, as a screen reader user's tools find it: a panel's tray icon
is a push button named after its item's title (Plasma), one with no name and the title as its
description (LXQt), or a menu named after it (GNOME, whose top bar also names the focused program's
menu so: of several, the rightmost, where every panel here keeps its tray). Exits 1 if no such button is
there with a place on screen. A menu's items are found alike, by their labels.

  atspi_place.py PID NAME"""
import sys

import pyatspi

import atspi_windows


BUTTONS = (pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_MENU, pyatspi.ROLE_MENU_ITEM)


def told(node):
    """What a screen reader says of a button: its name, its description, or (a menu item of GNOME's)
    its label's name."""
    if node.name or node.description:
        return node.name or node.description
    labels = [node.getChildAtIndex(i) for i in range(node.childCount)]
    return next((label.name for label in labels
                 if label is not None and label.getRole() == pyatspi.ROLE_LABEL and label.name), "")


def places(node, name):
    """The boxes on screen of the buttons told by that name, under node."""
    found = []
    try:
        if node.getRole() in BUTTONS and told(node) == name:
            box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            if box.width > 0 and box.height > 0 and box.x >= 0 and box.y >= 0:
                found.append(box)
        for i in range(node.childCount):
            found += places(node.getChildAtIndex(i), name)
    except Exception:  # a node that went away while it was read
        pass
    return found


pid, name = int(sys.argv[1]), sys.argv[2]
boxes = [box for application in atspi_windows.applications(pid) for box in places(application, name)]
if not boxes:
    sys.exit(1)
box = max(boxes, key=lambda b: b.x)
print(box.x + box.width // 2, box.y + box.height // 2)
