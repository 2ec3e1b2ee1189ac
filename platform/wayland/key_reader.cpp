/*
 * Turns key codes into symbols, text and modifier flags through xkbcommon. SetKeymap must succeed
 * before Read gives anything but an empty key, and SetModifiers keeps the state that Read
 * consults.
 */
#include "platform/wayland/key_reader.h"

#include <xkbcommon/xkbcommon.h>

namespace platform::wayland {

KeyReader::KeyReader() : context_(xkb_context_new(XKB_CONTEXT_NO_FLAGS)) {}

KeyReader::~KeyReader() {
    if (state_)
        xkb_state_unref(state_);
    if (keymap_)
        xkb_keymap_unref(keymap_);
    if (context_)
        xkb_context_unref(context_);
}

void KeyReader::SetKeymap(const std::string& text) {
    if (!context_)
        return;
    // The text may carry a closing NUL; without one, find gives npos and the whole string is
    // taken.
    std::string owned = text.substr(0, text.find('\0'));
    xkb_keymap* k = xkb_keymap_new_from_string(context_, owned.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1,
                                               XKB_KEYMAP_COMPILE_NO_FLAGS);
    // A map that does not compile leaves the previous one in use.
    if (!k)
        return;
    if (state_)
        xkb_state_unref(state_);
    if (keymap_)
        xkb_keymap_unref(keymap_);
    keymap_ = k;
    // A new state starts with no modifiers, so those set under the old map are gone until the next
    // SetModifiers.
    state_ = xkb_state_new(k);
}

void KeyReader::SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                             std::uint32_t group) {
    if (state_)
        xkb_state_update_mask(state_, depressed, latched, locked, 0, 0, group);
}

KeyReader::Key KeyReader::Read(std::uint32_t code) const {
    Key key;
    if (!state_)
        return key;
    // XKB codes are the kernel's plus 8: the A key, 30, becomes 38.
    xkb_keycode_t k = code + 8;
    key.sym = xkb_state_key_get_one_sym(state_, k);
    char text[64] = {};
    if (xkb_state_key_get_utf8(state_, k, text, sizeof text) > 0)
        key.utf8 = text;
    key.shift =
        xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_SHIFT, XKB_STATE_MODS_EFFECTIVE) > 0;
    key.control =
        xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_CTRL, XKB_STATE_MODS_EFFECTIVE) > 0;
    key.alt = xkb_state_mod_name_is_active(state_, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0;
    return key;
}

} // namespace platform::wayland
