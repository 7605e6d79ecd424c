#!/usr/bin/python3
"""Samples a timer's countdown in the list window as a screen reader reads it, from the AT-SPI tree of
the program whose process id is the argument: as often as the tree answers (every 20 ms or so), until
the countdown reaches 00分00秒 or 30 s pass. Prints one line per value shown, "value milliseconds",
the milliseconds from the sample where it first appeared to the one where the next did, or where the
alarm's window first showed, whichever came first: once the alarm is on screen, the countdown is over.
The first value (seen from its middle) and 00分00秒 are printed with "-"."""
import re
import sys
import time

import pyatspi

import atspi_windows

COUNTDOWN = re.compile(r"残り(\d\d分\d\d秒)")


def alarm_shown(pid):
    return any(window.getState().contains(pyatspi.STATE_SHOWING)
               for window in atspi_windows.windows(pid, "アラーム通知"))


def countdown(node):
    match = COUNTDOWN.search(node.name or "")
    if match:
        return match.group(1)
    for i in range(node.childCount):
        found = countdown(node.getChildAtIndex(i))
        if found:
            return found
    return None


pid = int(sys.argv[1])
deadline = time.monotonic() + 30
window = None
values = []  # (value, first seen)
popped = None
while time.monotonic() < deadline:
    try:
        window = window or next(iter(atspi_windows.windows(pid, "アラーム通知リスト")), None)
        value = countdown(window) if window else None
        if values and popped is None and alarm_shown(pid):
            popped = time.monotonic()
    except Exception:  # a node that went away while it was read
        window, value = None, None
    now = time.monotonic()
    if value and (not values or values[-1][0] != value):
        values.append((value, now))
        if value == "00分00秒":
            break
    time.sleep(0.02)

for index, (value, seen) in enumerate(values):
    ends = [values[index + 1][1]] if index + 1 < len(values) else []
    if popped is not None and popped > seen:
        ends.append(popped)
    whole = index > 0 and value != "00分00秒" and ends
    print(value, round((min(ends) - seen) * 1000) if whole else "-")
