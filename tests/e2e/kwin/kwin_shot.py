"""A screenshot of an area of KWin's output, through KWin's ScreenShot2 on the session bus,
written to stdout as a binary PPM; 1 with a line on stderr when KWin gives none.
usage: kwin_shot.py X Y WIDTH HEIGHT"""
import os
import sys

import gi

gi.require_version("Gio", "2.0")
gi.require_version("GLib", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

BOUND_MS = 20000
x, y, w, h = (int(a) for a in sys.argv[1:5])
bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
read_end, write_end = os.pipe()
fds = Gio.UnixFDList.new()
fds.append(write_end)
os.close(write_end)
try:
    reply, _ = bus.call_with_unix_fd_list_sync(
        "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureArea",
        GLib.Variant("(iiuua{sv}h)", (x, y, w, h, {}, 0)), GLib.VariantType("(a{sv})"),
        Gio.DBusCallFlags.NONE, BOUND_MS, fds, None)
except GLib.Error as e:
    print("kwin_shot: " + e.message, file=sys.stderr)
    sys.exit(1)
del fds  # our copy of the write end: KWin's closes when it has written all
info = reply.unpack()[0]
data = bytearray()
with os.fdopen(read_end, "rb") as pipe:
    while chunk := pipe.read(1 << 16):
        data += chunk
width, height, stride = info["width"], info["height"], info["stride"]
if len(data) < stride * height:
    print("kwin_shot: %d bytes for %dx%d" % (len(data), width, height), file=sys.stderr)
    sys.exit(1)
# 32 bits a pixel, as QImage keeps them in memory on this byte order: B, G, R, then A or pad.
rgb = bytearray()
for row in range(height):
    line = data[row * stride:row * stride + 4 * width]
    px = bytearray(3 * width)
    px[0::3], px[1::3], px[2::3] = line[2::4], line[1::4], line[0::4]
    rgb += px
sys.stdout.buffer.write(b"P6\n%d %d\n255\n" % (width, height) + rgb)
