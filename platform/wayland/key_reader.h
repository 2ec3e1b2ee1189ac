#pragma once

#include <cstdint>
#include <memory>
#include <string>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace platform::wayland {

// The seat's keys as symbols and text, read with the seat's keymap and modifiers, for the one
// moment the palette has the keyboard (the chooser typed into).
class KeyReader {
  public:
    KeyReader();
    ~KeyReader();
    void SetKeymap(const std::string& text);
    void SetModifiers(std::uint32_t depressed, std::uint32_t latched, std::uint32_t locked,
                      std::uint32_t group);

    struct Key {
        std::uint32_t sym = 0;
        std::string utf8;
        bool shift = false, control = false, alt = false;
    };
    // A kernel key code as the compositor sends it.
    Key Read(std::uint32_t code) const;

  private:
    xkb_context* context_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* state_ = nullptr;
};

} // namespace platform::wayland
