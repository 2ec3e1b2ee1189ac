#!/usr/bin/python3
# A native GTK 4 window (run it with GDK_BACKEND=wayland), fullscreen, from which a press and a
# move drag TEXT out as text; "ready" goes to stdout once the window has the focus, "end" once a
# drag has ended.
#   gtk4_drag_source.py TEXT
import sys

import gi

gi.require_version("Gtk", "4.0")
gi.require_version("Gdk", "4.0")
gi.require_version("GLib", "2.0")
gi.require_version("GObject", "2.0")
from gi.repository import Gdk, GLib, GObject, Gtk  # noqa: E402

text = sys.argv[1]


def activate(app):
    win = Gtk.ApplicationWindow(application=app, title="gtk4-drag-source")
    label = Gtk.Label(label="drag me")
    label.set_hexpand(True)
    label.set_vexpand(True)
    source = Gtk.DragSource(actions=Gdk.DragAction.COPY)
    value = GObject.Value(GObject.TYPE_STRING, text)
    source.connect("prepare", lambda *_: Gdk.ContentProvider.new_for_value(value))
    source.connect("drag-end", lambda *_: print("end", flush=True))
    label.add_controller(source)
    win.set_child(label)
    said = []

    def focused(*_):
        if win.is_active() and not said:
            said.append(1)
            print("ready", flush=True)

    win.connect("notify::is-active", focused)
    win.fullscreen()
    win.present()


app = Gtk.Application(application_id=None, flags=0)
app.connect("activate", activate)
GLib.set_prgname("gtk4-drag-source")
sys.exit(app.run([]))
