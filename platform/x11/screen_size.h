#pragma once

#include "platform/desktop.h"

#include <optional>

namespace platform::x11 {

// The whole X screen of $DISPLAY (the root window's size), read from the server's setup on a
// short connection of its own: what stands when RandR reports no active monitor and the
// toolkit's screen has no size. None when the display cannot be opened.
std::optional<RECT> XScreenRect();

} // namespace platform::x11
