/*
 * Settles which session the palette runs in and says why in one line. Note gathers the announced
 * versions into an Offered as the registry lists them, and Choose then tests them one after
 * another and returns at the first thing lacking, so the reason names the earliest failure only.
 * Nothing here talks to the compositor: the answer follows from the arguments alone.
 */
#include "platform/wayland/choice.h"

namespace platform::wayland {

// A name not listed here is ignored. One announced twice, such as a second seat, keeps the later
// version.
void Offered::Note(std::string_view name, std::uint32_t version) {
    if (name == "zwlr_layer_shell_v1")
        layerShell = version;
    else if (name == "zwp_virtual_keyboard_manager_v1")
        virtualKeyboard = version;
    else if (name == "org_kde_kwin_fake_input")
        fakeInput = version;
    else if (name == "zwlr_data_control_manager_v1")
        dataControl = version;
    else if (name == "zwlr_foreign_toplevel_manager_v1")
        foreignToplevel = version;
    else if (name == "wl_seat")
        seat = version;
    else if (name == "wl_shm")
        shm = version;
    else if (name == "wl_compositor")
        compositor = version;
}

Choice Choose(const char* waylandDisplay, bool connected, const Offered& o, bool toolkitReady) {
    auto x11 = [](const std::string& why) {
        return Choice{Session::X11, "X11 (XWayland): " + why};
    };
    // This test comes first because the string below cannot be built from a null pointer.
    if (!waylandDisplay || !*waylandDisplay)
        return x11("WAYLAND_DISPLAY is not set");
    std::string at = waylandDisplay;
    if (!connected)
        return x11("no Wayland compositor answers at " + at);
    if (!o.compositor || !o.shm || !o.seat)
        return x11("the compositor at " + at + " lacks a core global (compositor, shm, seat)");
    if (!o.layerShell)
        return x11("the compositor at " + at + " offers no layer-shell for a palette at the edge");
    // KWin's fake input has keys from its fourth version on.
    bool fakeKeys = o.fakeInput >= 4;
    // Either way of sending keys is enough. Without a virtual keyboard, fake input 4 passes, 3
    // gets the "without keys" reason and 0 the one after it.
    if (!o.virtualKeyboard && !fakeKeys) {
        if (o.fakeInput)
            return x11("the compositor at " + at + " offers fake input without keys");
        return x11("the compositor at " + at +
                   " offers no virtual keyboard to paste with (on KWin: no fake input granted "
                   "by a desktop file)");
    }
    if (!o.dataControl)
        return x11("the compositor at " + at + " offers no data-control for the clipboard");
    if (!toolkitReady)
        return x11("Qt has no Wayland platform plugin (qt6-wayland) for the message boxes");
    // Foreign-toplevel is optional: its absence only shortens this line.
    return {Session::Wayland,
            "Wayland at " + at + ": layer-shell v" + std::to_string(o.layerShell) +
                (o.virtualKeyboard ? ", virtual keyboard" : ", KWin's fake input") +
                ", data-control" + (o.foreignToplevel ? ", foreign-toplevel" : "")};
}

} // namespace platform::wayland
