/*
 * Searches a compiled keymap for the keys that make up the paste chords, and writes out XKB's
 * default map as text. FindPasteKeys walks the symbols of each key by group and level and offers
 * matches to one Best per wanted key, which keeps the lowest rank. Codes, the group of V and the
 * modifier masks are then copied into the result.
 */
#include "platform/wayland/keys.h"

#include <climits>
#include <cstdlib>
#include <memory>
#include <xkbcommon/xkbcommon.h>

namespace platform::wayland {
namespace {

constexpr std::uint32_t kEvdevOffset = 8;

// The best key for a symbol: the earliest group, then the lowest level, then the first code,
// so that an ordinary Latin map gives the key a hand would press.
struct Best {
    std::uint32_t code = 0, group = 0;
    int rank = INT_MAX;
    void offer(std::uint32_t c, std::uint32_t g, int r) {
        // Strictly less, so of two equal ranks the key met first, with the lower code, stays.
        if (r < rank) {
            code = c;
            group = g;
            rank = r;
        }
    }
};

struct ContextFree {
    void operator()(xkb_context* c) const { xkb_context_unref(c); }
};
struct KeymapFree {
    void operator()(xkb_keymap* k) const { xkb_keymap_unref(k); }
};
using Context = std::unique_ptr<xkb_context, ContextFree>;
using Keymap = std::unique_ptr<xkb_keymap, KeymapFree>;

// Gives 0 for a modifier the map lacks, and for an index past 31, which has no bit in a 32-bit
// mask.
std::uint32_t MaskOf(xkb_keymap* k, const char* name) {
    xkb_mod_index_t i = xkb_keymap_mod_get_index(k, name);
    return i == XKB_MOD_INVALID || i >= 32 ? 0 : 1u << i;
}

} // namespace

PasteKeys FindPasteKeys(std::string_view text) {
    PasteKeys keys;
    Context context(xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES));
    if (!context)
        return keys;
    // The compositor's string ends in a NUL that the length counts.
    std::string owned(text.substr(0, text.find('\0')));
    Keymap keymap(xkb_keymap_new_from_string(
        context.get(), owned.c_str(), XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return keys;
    xkb_keymap* k = keymap.get();
    Best control, v, shift, insert;
    for (xkb_keycode_t code = xkb_keymap_min_keycode(k); code <= xkb_keymap_max_keycode(k);
         ++code) {
        // A lower code would wrap round to a huge number when the offset is subtracted.
        if (code < kEvdevOffset)
            continue;
        for (xkb_layout_index_t g = 0; g < xkb_keymap_num_layouts_for_key(k, code); ++g)
            for (xkb_level_index_t l = 0; l < xkb_keymap_num_levels_for_key(k, code, g); ++l) {
                const xkb_keysym_t* syms = nullptr;
                int n = xkb_keymap_key_get_syms_by_level(k, code, g, l, &syms);
                // Group weighs more than level as long as a key has no more than 64 levels.
                // Doubling the rank leaves room for a second choice at the same place: v in the
                // first group at level 0 ranks 0, and V at level 1 ranks 3. With Latin letters
                // only in the second group, v ranks 64 * 2 = 128 and still wins, being the only
                // one offered.
                int rank = static_cast<int>(g) * 64 + static_cast<int>(l);
                std::uint32_t c = code - kEvdevOffset;
                for (int i = 0; i < n; ++i) {
                    switch (syms[i]) {
                    case XKB_KEY_Control_L:
                        control.offer(c, g, rank * 2);
                        break;
                    case XKB_KEY_Control_R:
                        control.offer(c, g, rank * 2 + 1);
                        break;
                    case XKB_KEY_v:
                        v.offer(c, g, rank * 2);
                        break;
                    case XKB_KEY_V:
                        v.offer(c, g, rank * 2 + 1);
                        break;
                    case XKB_KEY_Shift_L:
                        shift.offer(c, g, rank * 2);
                        break;
                    case XKB_KEY_Shift_R:
                        shift.offer(c, g, rank * 2 + 1);
                        break;
                    case XKB_KEY_Insert:
                        // No second choice exists here, so the rank is not doubled; ranks are
                        // compared only within one Best.
                        insert.offer(c, g, rank);
                        break;
                    default:
                        break;
                    }
                }
            }
    }
    // Says only that the map compiled. A key that was not met keeps code 0, so callers must check
    // the codes they use.
    keys.found = true;
    keys.control = control.code;
    keys.v = v.code;
    keys.vGroup = v.group;
    keys.shift = shift.code;
    keys.insert = insert.code;
    keys.controlMask = MaskOf(k, XKB_MOD_NAME_CTRL);
    keys.shiftMask = MaskOf(k, XKB_MOD_NAME_SHIFT);
    return keys;
}

std::string DefaultKeymapText() {
    Context context(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!context)
        return {};
    // Null names ask XKB for its defaults, which this context lets the environment set.
    Keymap keymap(xkb_keymap_new_from_names(context.get(), nullptr, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap)
        return {};
    char* s = xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1);
    if (!s)
        return {};
    // The string comes from malloc and is ours, so it is copied and then freed with free, not
    // delete.
    std::string text(s);
    std::free(s);
    return text;
}

} // namespace platform::wayland
