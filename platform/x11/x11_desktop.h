#pragma once

#include "platform/desktop.h"

#include <memory>

namespace platform::x11 {

// A backend on a connection of its own to the display Qt uses; null when none can be opened.
std::unique_ptr<Desktop> Connect();

} // namespace platform::x11
