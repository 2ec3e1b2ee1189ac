#!/usr/bin/python3
# The pointer and keyboard of a headless GNOME Shell: a RemoteDesktop session of mutter's, with a
# ScreenCast stream of the monitor so that the pointer can be put at a place (absolute motion
# needs a stream). Commands come one a line on stdin; each is answered "ok" or "error: ..." on
# stdout once mutter has taken it. The session lasts as long as this process.
#   move X Y | rmove DX DY | press BUTTON | release BUTTON | key KEYSYM | keydown KEYSYM | keyup KEYSYM
# BUTTON is 1 (left), 2 (middle) or 3 (right); KEYSYM is a number (0xff0d is Return).
import sys

import gi

gi.require_version("Gio", "2.0")
gi.require_version("GLib", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

BUTTONS = {"1": 0x110, "2": 0x112, "3": 0x111}  # evdev BTN_LEFT, BTN_MIDDLE, BTN_RIGHT
TIMEOUT_MS = 5000


def call(bus, path, interface, method, args=None, dest="org.gnome.Mutter.RemoteDesktop"):
    return bus.call_sync(dest, path, interface, method, args, None, Gio.DBusCallFlags.NONE,
                         TIMEOUT_MS, None)


def main():
    bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
    rd = call(bus, "/org/gnome/Mutter/RemoteDesktop", "org.gnome.Mutter.RemoteDesktop",
              "CreateSession").unpack()[0]
    rd_if = "org.gnome.Mutter.RemoteDesktop.Session"
    session_id = call(bus, rd, "org.freedesktop.DBus.Properties", "Get",
                      GLib.Variant("(ss)", (rd_if, "SessionId"))).unpack()[0]
    sc_dest = "org.gnome.Mutter.ScreenCast"
    sc = call(bus, "/org/gnome/Mutter/ScreenCast", "org.gnome.Mutter.ScreenCast", "CreateSession",
              GLib.Variant("(a{sv})", ({"remote-desktop-session-id":
                                        GLib.Variant("s", session_id)},)),
              dest=sc_dest).unpack()[0]
    connector = sys.argv[1] if len(sys.argv) > 1 else "Meta-0"
    stream = call(bus, sc, "org.gnome.Mutter.ScreenCast.Session", "RecordMonitor",
                  GLib.Variant("(sa{sv})", (connector, {})), dest=sc_dest).unpack()[0]
    call(bus, rd, rd_if, "Start")
    print("ready", flush=True)

    def send(method, fmt, args):
        call(bus, rd, rd_if, method, GLib.Variant(fmt, args))

    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        try:
            verb = words[0]
            if verb == "move":
                send("NotifyPointerMotionAbsolute", "(sdd)",
                     (stream, float(words[1]), float(words[2])))
            elif verb == "rmove":
                send("NotifyPointerMotionRelative", "(dd)", (float(words[1]), float(words[2])))
            elif verb in ("press", "release"):
                send("NotifyPointerButton", "(ib)", (BUTTONS[words[1]], verb == "press"))
            elif verb in ("key", "keydown", "keyup"):
                keysym = int(words[1], 0)
                if verb != "keyup":
                    send("NotifyKeyboardKeysym", "(ub)", (keysym, True))
                if verb != "keydown":
                    send("NotifyKeyboardKeysym", "(ub)", (keysym, False))
            else:
                raise ValueError("unknown command " + verb)
            # A round trip after the request: mutter has handled it when the answer comes.
            bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus",
                          "org.freedesktop.DBus.Peer", "Ping", None, None,
                          Gio.DBusCallFlags.NONE, TIMEOUT_MS, None)
            print("ok", flush=True)
        except (GLib.Error, ValueError, KeyError, IndexError) as e:
            print("error:", e, flush=True)


if __name__ == "__main__":
    main()
