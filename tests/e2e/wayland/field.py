"""A native Wayland text field of GTK 3 or GTK 4 that records exactly what it receives: each
change of its text is written whole, as UTF-8, to PATH (renamed into place, so a reader never
sees half of it) and noted in PATH.times as a line "MICROSECONDS BYTES" (the wall clock, the
text's length), PATH.active exists while its window is the active one, and each button
pressed on the area below the field adds a line "press BUTTON" to PATH.presses. With
"fullscreen" the window asks for the whole output itself, where no compositor command can.
usage: field.py 3|4 PATH TITLE [fullscreen]"""
import os
import sys
import time

import gi

GTK = sys.argv[1]
PATH, TITLE = sys.argv[2], sys.argv[3]
FULLSCREEN = sys.argv[4:] == ["fullscreen"]
# Gdk too: unrequired, PyGObject may load the other major version's Gdk beside this Gtk.
gi.require_version("Gtk", GTK + ".0")
gi.require_version("Gdk", GTK + ".0")
from gi.repository import GLib  # noqa: E402

# The app_id the compositor sees, distinct per toolkit.
GLib.set_prgname("mokorie-field-gtk" + GTK)
from gi.repository import Gtk  # noqa: E402


def write_whole(path, data):
    with open(path + ".part", "wb") as f:
        f.write(data)
    os.replace(path + ".part", path)


def changed(entry):
    data = entry.get_text().encode("utf-8")
    write_whole(PATH, data)
    with open(PATH + ".times", "a", encoding="utf-8") as f:
        f.write("%d %d\n" % (time.time_ns() // 1000, len(data)))


def active(window, _param):
    if window.is_active():
        write_whole(PATH + ".active", b"")
    elif os.path.exists(PATH + ".active"):
        os.remove(PATH + ".active")


def pressed(button):
    with open(PATH + ".presses", "a", encoding="utf-8") as f:
        f.write("press %d\n" % button)


write_whole(PATH, b"")
window = Gtk.Window(title=TITLE)
if FULLSCREEN:
    window.fullscreen()
entry = Gtk.Entry()
entry.connect("changed", changed)
window.connect("notify::is-active", active)
box = Gtk.Box(orientation=Gtk.Orientation.VERTICAL)
# Not the entry: a right click there opens its menu, which would take the keys.
area = Gtk.Label(label="clicks")
if GTK == "3":
    events = Gtk.EventBox()
    events.add(area)
    events.connect("button-press-event", lambda w, e: pressed(e.button))
    box.pack_start(entry, False, False, 0)
    box.pack_start(events, True, True, 0)
    window.add(box)
    window.connect("destroy", Gtk.main_quit)
    window.show_all()
    Gtk.main()
else:
    loop = GLib.MainLoop()
    click = Gtk.GestureClick(button=0)
    click.connect("pressed", lambda g, n, x, y: pressed(g.get_current_button()))
    area.add_controller(click)
    area.set_vexpand(True)
    box.append(entry)
    box.append(area)
    window.set_child(box)
    window.connect("close-request", lambda w: loop.quit() or False)
    window.present()
    loop.run()
