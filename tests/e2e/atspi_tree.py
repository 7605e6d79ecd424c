#!/usr/bin/python3
"""Prints what a screen reader is told of a program's windows, read from the AT-SPI tree as Orca reads
it: one line per node of the application whose process id is the argument, "role|name|description|
labels|focused", with line breaks in the texts written as \\n, labels the names of the nodes that
label it, and focused "focused" for the node that has the keyboard focus. With a window's name as a second
argument, only the windows of that name are printed."""
import sys

import pyatspi

import atspi_windows


def flat(text):
    return (text or "").replace("\n", "\\n")


def labels(node):
    names = []
    for relation in node.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return ",".join(names)


def walk(node):
    try:
        focused = "focused" if node.getState().contains(pyatspi.STATE_FOCUSED) else ""
        print("|".join([node.getRoleName(), flat(node.name), flat(node.description), labels(node), focused]))
        for i in range(node.childCount):
            walk(node.getChildAtIndex(i))
    except Exception:  # a node that went away while it was read
        pass


pid = int(sys.argv[1])
if len(sys.argv) > 2:
    for window in atspi_windows.windows(pid, sys.argv[2]):
        walk(window)
else:
    for application in atspi_windows.applications(pid):
        walk(application)
