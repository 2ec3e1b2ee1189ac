#!/usr/bin/python3
# A native GTK 4 window (run it with GDK_BACKEND=wayland) holding one text field with the focus,
# fullscreen unless told "window". Each change of the field's text is written whole to FILE (by
# a rename, so a reader never sees half of it); "ready" goes to stdout once the window has the
# keyboard focus.
#   gtk4_field.py FILE [fullscreen|window] [TITLE]
import os
import sys

import gi

gi.require_version("Gtk", "4.0")
gi.require_version("Gdk", "4.0")
gi.require_version("GLib", "2.0")
from gi.repository import GLib, Gtk  # noqa: E402

out = sys.argv[1]
mode = sys.argv[2] if len(sys.argv) > 2 else "fullscreen"
title = sys.argv[3] if len(sys.argv) > 3 else "gtk4-field"


def write(entry):
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(entry.get_text())
    os.replace(tmp, out)


def activate(app):
    win = Gtk.ApplicationWindow(application=app, title=title)
    entry = Gtk.Entry()
    entry.connect("changed", write)
    win.set_child(entry)
    said = []

    def focused(*_):
        if win.is_active() and not said:
            said.append(1)
            write(entry)
            print("ready", flush=True)

    win.connect("notify::is-active", focused)
    if mode == "fullscreen":
        win.fullscreen()
    else:
        win.set_default_size(600, 200)
    win.present()
    entry.grab_focus()


app = Gtk.Application(application_id=None, flags=0)
app.connect("activate", activate)
GLib.set_prgname(title)
sys.exit(app.run([]))
