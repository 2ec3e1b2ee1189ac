#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The keys of the paste chords in an XKB keymap, wherever the map holds them: in any group
// (layout) and at any level, so that a map whose first group has no Latin letters still
// pastes. Codes are the kernel's (the XKB code less 8), as the virtual keyboard takes them.
namespace platform::wayland {

struct PasteKeys {
    bool found = false;                                      // the map compiled
    std::uint32_t control = 0, v = 0, shift = 0, insert = 0; // 0 is none
    std::uint32_t vGroup = 0;                                // the group whose level gives V
    std::uint32_t controlMask = 0, shiftMask = 0;            // the modifiers' bits in the map
};

PasteKeys FindPasteKeys(std::string_view keymapText);

// A map for a seat that has no keyboard yet: XKB's defaults, which XKB_DEFAULT_LAYOUT and its
// kin may set. Empty when none compiles.
std::string DefaultKeymapText();

} // namespace platform::wayland
