#pragma once

#include "platform/desktop.h"

#include <memory>

namespace platform::wayland {

class Connection;

// The desktop operations over the palette's own connection: the edge strips for the pointer,
// foreign-toplevel for the foreground, data-control for the clipboard, the virtual keyboard
// for the paste. The connection's events run on the toolkit's loop from now on.
std::unique_ptr<Desktop> MakeDesktop(std::shared_ptr<Connection> connection);

} // namespace platform::wayland
