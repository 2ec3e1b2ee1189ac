"""A GTK text field that prints the wall-clock time in ms each time its text changes."""
import time

import gi

gi.require_version("Gtk", "3.0")
from gi.repository import Gtk  # noqa: E402

window = Gtk.Window(title="gtk-field")
entry = Gtk.Entry()
window.add(entry)
entry.connect("changed", lambda e: print(int(time.time() * 1000), len(e.get_text()), flush=True))
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
