"""A GTK drag source that offers exactly what a case needs: `uri` (a file, as a file manager
drags it), `html` (a page's selection without text), `text:N` (N bytes of text) or `given`
(the text of the second argument, exactly)."""
import sys

import gi

gi.require_version("Gtk", "3.0")
gi.require_version("Gdk", "3.0")
from gi.repository import Gdk, Gtk  # noqa: E402

kind = sys.argv[1]
window = Gtk.Window(title="drag-source")
button = Gtk.Button(label="drag me")
window.add(button)
window.set_default_size(200, 100)

if kind == "uri":
    targets = [Gtk.TargetEntry.new("text/uri-list", 0, 0)]
elif kind == "html":
    targets = [Gtk.TargetEntry.new("text/html", 0, 0)]
else:
    targets = [
        Gtk.TargetEntry.new("text/plain;charset=utf-8", 0, 0),
        Gtk.TargetEntry.new("UTF8_STRING", 0, 0),
        Gtk.TargetEntry.new("text/plain", 0, 0),
    ]
    if kind == "given":
        text = sys.argv[2]
    else:
        size = int(kind.split(":")[1])
        text = ("(^_^)" * (size // 5 + 1))[:size]

button.drag_source_set(Gdk.ModifierType.BUTTON1_MASK, targets, Gdk.DragAction.COPY)


def on_get(widget, context, data, info, time):
    if kind == "uri":
        data.set_uris(["file:///etc/hostname"])
    elif kind == "html":
        data.set(data.get_target(), 8, b"<b>bold</b>")
    else:
        data.set_text(text, -1)


def on_end(widget, context):
    # What the target answered: a refused drop is not a move or a copy.
    print("done" if context.get_selected_action() != 0 else "refused", flush=True)


button.connect("drag-data-get", on_get)
button.connect("drag-end", on_end)
window.connect("destroy", Gtk.main_quit)
window.show_all()
Gtk.main()
