#pragma once

#include <string_view>

namespace platform::x11 {

// A GNOME Wayland session, as its variables name it: XDG_SESSION_TYPE is wayland and
// XDG_CURRENT_DESKTOP, a colon-separated list, names GNOME (Ubuntu's is "ubuntu:GNOME").
bool IsGnomeWayland(std::string_view sessionType, std::string_view currentDesktops);

// The same, from this process's environment.
bool InGnomeWaylandSession();

} // namespace platform::x11
