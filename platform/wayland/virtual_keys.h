#pragma once

#include "platform/terminal_chord.h"
#include "platform/wayland/keys.h"

#include <string>

struct zwp_virtual_keyboard_v1;

namespace platform::wayland {

class Connection;

// The paste's chord through a virtual keyboard that carries the seat's own keymap, so that the
// target's program reads the keys as the user's keyboard would give them.
class VirtualKeys {
  public:
    explicit VirtualKeys(Connection& c) : c_(c) {}
    ~VirtualKeys();
    void Send(Chord chord);

  private:
    bool Upload(const std::string& keymap);

    Connection& c_;
    zwp_virtual_keyboard_v1* keyboard_ = nullptr;
    std::string uploaded_;
    std::string seatMap_, defaultMap_; // and the keys found in each
    PasteKeys seatKeys_, defaultKeys_;
    bool reported_ = false;
};

} // namespace platform::wayland
