#pragma once

#include <string>

namespace platform::x11 {

// The paste into a native window of GNOME's Wayland session, which the X server cannot reach
// (no X window has the focus): the entry is committed through the input method that holds the
// focused field, or nothing is typed and one line says why. The entry is on the clipboard
// already, which the compositor serves to native programs.
void DeliverToNative(const std::string& utf8);

} // namespace platform::x11
