#pragma once

#include "platform/desktop.h"
#include "platform/toolkit.h"

#include <memory>

namespace platform::x11 {

// A backend on a connection of its own to the display the toolkit uses, asking the toolkit for
// its own window and connection; null when none can be opened.
std::unique_ptr<Desktop> Connect(Toolkit& toolkit);

} // namespace platform::x11
