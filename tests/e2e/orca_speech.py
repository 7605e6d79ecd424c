#!/usr/bin/python3
"""Runs Orca, the screen reader, and copies its debug log (where it writes each utterance as
"SPEECH OUTPUT: '...'") to the file given, as it is written: Orca buffers its log in blocks unless it
goes to a terminal, so it is given a pseudo-terminal of its own.
    orca_speech.py LOG_FILE PREFERENCES_FOLDER"""
import os
import pty
import subprocess
import sys
import tty

log, preferences = sys.argv[1], sys.argv[2]
master, slave = pty.openpty()
tty.setraw(slave)
orca = subprocess.Popen(["orca", "--user-prefs", preferences, "--debug-file=" + os.ttyname(slave)],
                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
with open(log, "ab", buffering=0) as out:
    while True:
        try:
            data = os.read(master, 65536)
        except OSError:  # Orca ended and closed the terminal
            break
        if not data:
            break
        out.write(data)
orca.wait()
