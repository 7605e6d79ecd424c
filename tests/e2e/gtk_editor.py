#!/usr/bin/python3
"""An editor as GNOME's own are: a GTK 3 window titled "editor" with a text view, whose text is written to
the file given at every change. GTK tells the window manager the time of each key pressed in it
(_NET_WM_USER_TIME), which a window manager's focus-stealing prevention weighs against a new window.

  gtk_editor.py FILE"""
import sys

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402


def main():
    path = sys.argv[1]
    window = Gtk.Window(title="editor")
    window.set_default_size(480, 320)
    view = Gtk.TextView()
    window.add(view)
    buffer = view.get_buffer()

    def save(_buffer):
        with open(path, "w", encoding="utf-8") as out:
            out.write(buffer.get_text(buffer.get_start_iter(), buffer.get_end_iter(), False))

    buffer.connect("changed", save)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()


if __name__ == "__main__":
    main()
