#pragma once

#include "platform/desktop.h"

#include <vector>
#include <xcb/xcb.h>

namespace platform::x11 {

// The RandR monitors of the screen, in pixels; empty where the server has none to tell.
std::vector<RECT> Monitors(xcb_connection_t* c, xcb_window_t root);

} // namespace platform::x11
