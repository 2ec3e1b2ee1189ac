#pragma once

#include "platform/prev_instance.h"
#include "platform/toolkit.h"

#include <string>

namespace platform::x11 {

// The claim on the X server itself: the selection _MOKORIE_S_<uid>, owned for the life of the
// process by a window on a connection of its own, as window managers hold WM_Sn. Every name of
// one server (":1", "unix:1", "localhost:1", "host:1") and every environment find the same
// owner; a copy that ends, however it ends, takes its connection and the selection with it.
// Requests for it are refused from the toolkit's loop; without a toolkit nobody answers them.
InstanceCheck ClaimServerSelection(const std::string& display, Toolkit* toolkit);

} // namespace platform::x11
