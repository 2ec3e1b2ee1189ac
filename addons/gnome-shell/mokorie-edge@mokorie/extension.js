// Under GNOME's Wayland session the X server sees the pointer only over X windows. This
// extension tells mokorie (an X11 program) where the pointer is while it is near the right edge
// of the screen, and once more when it has gone left of there: the signal Pointer(x, y) of
// org.mokorie.Edge1 on /org/mokorie/Edge, on the session bus. It does nothing else.
'use strict';

const { Gio, GLib } = imports.gi;

const IFACE = `<node>
  <interface name="org.mokorie.Edge1">
    <signal name="Pointer"><arg type="i" name="x"/><arg type="i" name="y"/></signal>
  </interface>
</node>`;
// Wider than the palette's strip (2000 twips) at any scale up to 3.
const BAND = 400;
const PERIOD_MS = 10;

class Extension {
    enable() {
        this._object = Gio.DBusExportedObject.wrapJSObject(IFACE, {});
        this._object.export(Gio.DBus.session, '/org/mokorie/Edge');
        this._last = null;
        this._near = false;
        this._timer = GLib.timeout_add(GLib.PRIORITY_DEFAULT, PERIOD_MS, () => {
            this._tick();
            return GLib.SOURCE_CONTINUE;
        });
    }

    _tick() {
        const [x, y] = global.get_pointer();
        const near = x >= global.screen_width - BAND;
        // Far from the edge nothing is sent, but the first place there is.
        if (!near && !this._near)
            return;
        this._near = near;
        if (this._last && this._last[0] === x && this._last[1] === y)
            return;
        this._last = [x, y];
        this._object.emit_signal('Pointer', new GLib.Variant('(ii)', [x, y]));
    }

    disable() {
        GLib.source_remove(this._timer);
        this._timer = 0;
        this._object.unexport();
        this._object = null;
    }
}

function init() {
    return new Extension();
}
