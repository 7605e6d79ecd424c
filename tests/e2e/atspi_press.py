#!/usr/bin/python3
"""Presses a push button of a program's windows through its AT-SPI action, as a screen reader's user
does without the window in front: the button whose name is the second argument, in the application
whose process id is the first. Fails when there is none, or it cannot be pressed."""
import sys

import pyatspi

import atspi_windows


def find(node, name):
    if node.getRole() == pyatspi.ROLE_PUSH_BUTTON and node.name == name:
        return node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = find(child, name) if child is not None else None
        if found is not None:
            return found
    return None


pid, name = int(sys.argv[1]), sys.argv[2]
for application in atspi_windows.applications(pid):
    button = find(application, name)
    if button is not None:
        action = button.queryAction()
        sys.exit(0 if action.doAction(0) else 1)
sys.exit(f"no push button {name}")
