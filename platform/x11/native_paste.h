#pragma once

#include <string>

namespace platform::x11 {

// The paste into a native window of GNOME's Wayland session, which the X server cannot reach
// (no X window has the focus): the entry is committed through the input method that holds the
// focused field, or nothing is typed and one line says why. The entry is on the clipboard
// already, which the compositor serves to native programs. When the palette held the keyboard
// (the user typed into the chooser), the shell gives it back to the native window only after
// the palette has gone: the field is waited for, within the focus bound.
void DeliverToNative(const std::string& utf8, bool focusReturning);

} // namespace platform::x11
