#pragma once

#include "platform/terminal_chord.h"
#include "platform/x11/x11_server.h"

#include <string>

namespace platform::x11 {

// What the palette's Ctrl+V becomes on X11: the entry committed through the input method that
// holds the focused field, else the keys that the target's program pastes with. Nothing is
// typed unless the focus is inside the window handed the foreground.
class Paster {
  public:
    explicit Paster(Server& server) : s_(server) {}

    // The paste keys of the program that owns the window, from its WM_CLASS.
    Chord ChordOf(xcb_window_t w);

    void Deliver(xcb_window_t target, const std::string& utf8, Chord chord);

  private:
    bool WaitForFocus(xcb_window_t target);
    void SendChord(xcb_window_t target, Chord chord);

    Server& s_;
    bool keysReported_ = false;
};

} // namespace platform::x11
