"""A GTK text field that prints the wall-clock time in ms and the text's length each time its
text changes. Given a path, it writes its whole text there on SIGUSR1; given a marker too, it
takes the clipboard with the marker on SIGUSR2 and then creates PATH.marked."""
import os
import signal
import sys
import time

import gi

gi.require_version("GLib", "2.0")
gi.require_version("Gdk", "3.0")
gi.require_version("Gtk", "3.0")
from gi.repository import Gdk, GLib, Gtk  # noqa: E402

window = Gtk.Window(title="gtk-field")
entry = Gtk.Entry()
window.add(entry)
entry.connect("changed", lambda e: print(int(time.time() * 1000), len(e.get_text()), flush=True))
window.connect("destroy", Gtk.main_quit)


def write_whole(path, text):
    # Renamed into place, so that a reader never sees half of it.
    with open(path + ".part", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(path + ".part", path)


def dump():
    write_whole(sys.argv[1], entry.get_text())
    return GLib.SOURCE_CONTINUE


def mark():
    # Taking the selection asks the server for its owner before it returns, so the marker is
    # the clipboard by the time PATH.marked exists.
    Gtk.Clipboard.get(Gdk.SELECTION_CLIPBOARD).set_text(sys.argv[2], -1)
    write_whole(sys.argv[1] + ".marked", "")
    return GLib.SOURCE_CONTINUE


if len(sys.argv) > 1:
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, dump)
if len(sys.argv) > 2:
    GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR2, mark)
window.show_all()
Gtk.main()
