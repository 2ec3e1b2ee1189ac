#pragma once

#include <xcb/xcb.h>

namespace platform::x11 {

// The keys of the paste chords, wherever the map holds them: in any group (layout) and at any
// level, so that a map whose first group has no Latin letters still pastes. 0 is none.
struct PasteKeys {
    xcb_keycode_t control = 0;
    xcb_keycode_t v = 0;
    xcb_keycode_t shift = 0;
    xcb_keycode_t insert = 0;
};

// Reads the map through XKB, or from c's core map where the server has no XKB.
PasteKeys FindPasteKeys(xcb_connection_t* c);

} // namespace platform::x11
