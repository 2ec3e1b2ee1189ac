"""A StatusNotifierWatcher with a host, as a panel on a Wayland desktop runs one: it owns the
watcher's name on the session bus, takes items' registrations (answering each with the
registered signal) and drops an item whose owner leaves the bus. Each registration and drop
is printed as a line "registered SERVICE" or "gone SERVICE"; "ready" once the name is owned.
usage: sni_watcher.py"""
import sys

import gi

gi.require_version("Gio", "2.0")
gi.require_version("GLib", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

XML = """<node><interface name="org.kde.StatusNotifierWatcher">
  <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
  <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
  <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
  <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
  <property name="ProtocolVersion" type="i" access="read"/>
  <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
  <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
</interface></node>"""
PATH, IFACE = "/StatusNotifierWatcher", "org.kde.StatusNotifierWatcher"
items = []


def say(line):
    print(line, flush=True)


def emit(bus, signal, service):
    bus.emit_signal(None, PATH, IFACE, signal, GLib.Variant("(s)", (service,)))


def call(bus, sender, path, iface, method, params, invocation):
    if method == "RegisterStatusNotifierItem":
        # An item names its bus name, or only its path (then the sender is the service).
        name = params.unpack()[0]
        service = name if not name.startswith("/") else sender
        if service not in items:
            items.append(service)
            say("registered " + service)
            bus.signal_subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                                 "/org/freedesktop/DBus", service, Gio.DBusSignalFlags.NONE,
                                 owner_changed, None)
            emit(bus, "StatusNotifierItemRegistered", service)
    invocation.return_value(None)


def owner_changed(bus, sender, path, iface, signal, params, data):
    name, _old, new = params.unpack()
    if not new and name in items:
        items.remove(name)
        say("gone " + name)
        emit(bus, "StatusNotifierItemUnregistered", name)


def get(bus, sender, path, iface, prop):
    return {"RegisteredStatusNotifierItems": GLib.Variant("as", items),
            "IsStatusNotifierHostRegistered": GLib.Variant("b", True),
            "ProtocolVersion": GLib.Variant("i", 0)}[prop]


def acquired(bus, name):
    info = Gio.DBusNodeInfo.new_for_xml(XML).interfaces[0]
    bus.register_object(PATH, info, call, get, None)


loop = GLib.MainLoop()
Gio.bus_own_name(Gio.BusType.SESSION, IFACE, Gio.BusNameOwnerFlags.NONE, acquired,
                 lambda bus, name: say("ready"), lambda bus, name: (say("lost"), loop.quit()))
loop.run()
sys.exit(1)
