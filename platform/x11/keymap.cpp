#include "platform/x11/keymap.h"

#include "platform/x11/xcb_util.h"

#include <climits>
#include <memory>
#include <xkbcommon/xkbcommon-x11.h>

namespace platform::x11 {
namespace {

constexpr xkb_keysym_t kControlL = 0xffe3, kControlR = 0xffe4, kLowerV = 0x0076, kUpperV = 0x0056,
                       kShiftL = 0xffe1, kShiftR = 0xffe2, kInsert = 0xff63;

// The best key for a symbol: the earliest group, then the lowest level, then the first code,
// so that an ordinary Latin map gives the key a hand would press.
struct Best {
    xcb_keycode_t code = 0;
    int rank = INT_MAX;
    void offer(xcb_keycode_t c, int r) {
        if (r < rank) {
            code = c;
            rank = r;
        }
    }
};

struct Found {
    Best control, v, shift, insert;
    void offer(xcb_keycode_t code, int group, int level, xkb_keysym_t sym) {
        int rank = group * 64 + level;
        if (sym == kControlL)
            control.offer(code, rank * 2);
        else if (sym == kControlR)
            control.offer(code, rank * 2 + 1);
        else if (sym == kLowerV)
            v.offer(code, rank * 2);
        else if (sym == kUpperV)
            v.offer(code, rank * 2 + 1);
        else if (sym == kShiftL)
            shift.offer(code, rank * 2);
        else if (sym == kShiftR)
            shift.offer(code, rank * 2 + 1);
        else if (sym == kInsert)
            insert.offer(code, rank);
    }
    PasteKeys keys() const { return {control.code, v.code, shift.code, insert.code}; }
};

struct ContextFree {
    void operator()(xkb_context* c) const { xkb_context_unref(c); }
};
struct KeymapFree {
    void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
};

struct ConnectionClose {
    void operator()(xcb_connection_t* c) const { xcb_disconnect(c); }
};

// XKB is set up on a connection of its own: a client that has set it up is told of a new
// keyboard map only through XKB's events, and ours listens for the core MappingNotify.
bool FromXkb(Found& found) {
    std::unique_ptr<xcb_connection_t, ConnectionClose> own(xcb_connect(nullptr, nullptr));
    xcb_connection_t* c = own.get();
    if (xcb_connection_has_error(c))
        return false;
    if (!xkb_x11_setup_xkb_extension(
            c, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr))
        return false;
    std::int32_t device = xkb_x11_get_core_keyboard_device_id(c);
    if (device < 0)
        return false;
    std::unique_ptr<xkb_context, ContextFree> context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context)
        return false;
    std::unique_ptr<xkb_keymap, KeymapFree> keymap(
        xkb_x11_keymap_new_from_device(context.get(), c, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return false;
    xkb_keymap* k = keymap.get();
    for (xkb_keycode_t code = xkb_keymap_min_keycode(k); code <= xkb_keymap_max_keycode(k);
         ++code) {
        if (code > 255)
            break; // beyond what the core protocol and XTest can press
        for (xkb_layout_index_t g = 0; g < xkb_keymap_num_layouts_for_key(k, code); ++g) {
            for (xkb_level_index_t l = 0; l < xkb_keymap_num_levels_for_key(k, code, g); ++l) {
                const xkb_keysym_t* syms = nullptr;
                int n = xkb_keymap_key_get_syms_by_level(k, code, g, l, &syms);
                for (int i = 0; i < n; ++i)
                    found.offer(static_cast<xcb_keycode_t>(code), static_cast<int>(g),
                                static_cast<int>(l), syms[i]);
            }
        }
    }
    return true;
}

// The core map lists each key's symbols as group 1 levels 1 and 2, group 2 levels 1 and 2,
// and so on.
void FromCore(xcb_connection_t* c, Found& found) {
    const xcb_setup_t* setup = xcb_get_setup(c);
    auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    Reply<xcb_get_keyboard_mapping_reply_t> r(xcb_get_keyboard_mapping_reply(
        c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr));
    if (!r)
        return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r.get());
    int per = r->keysyms_per_keycode;
    for (int k = 0; k < count; ++k)
        for (int col = 0; col < per; ++col)
            found.offer(static_cast<xcb_keycode_t>(setup->min_keycode + k), col / 2, col % 2,
                        syms[k * per + col]);
}

} // namespace

PasteKeys FindPasteKeys(xcb_connection_t* c) {
    Found found;
    if (!FromXkb(found))
        FromCore(c, found);
    return found.keys();
}

} // namespace platform::x11
