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
// Near the edge the place is read often; far from it, often enough to see it come.
const NEAR_MS = 10;
const FAR_MS = 50;

class Extension {
    enable() {
        this._object = Gio.DBusExportedObject.wrapJSObject(IFACE, {});
        this._object.export(Gio.DBus.session, '/org/mokorie/Edge');
        this._last = null;
        this._near = false;
        this._schedule(FAR_MS);
    }

    _schedule(period) {
        this._timer = GLib.timeout_add(GLib.PRIORITY_DEFAULT, period, () => {
            const next = this._tick() ? NEAR_MS : FAR_MS;
            if (next === period)
                return GLib.SOURCE_CONTINUE;
            this._schedule(next);
            return GLib.SOURCE_REMOVE;
        });
    }

    _tick() {
        const [x, y] = global.get_pointer();
        const near = x >= global.screen_width - BAND;
        const was = this._near;
        this._near = near;
        // Far from the edge nothing is sent, but the first place there is.
        if (!near && !was)
            return false;
        if (this._last && this._last[0] === x && this._last[1] === y)
            return near;
        this._last = [x, y];
        this._object.emit_signal('Pointer', new GLib.Variant('(ii)', [x, y]));
        return near;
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
