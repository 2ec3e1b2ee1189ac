/*
 * Walks the desktop list one colon-separated name at a time until one matches or the list ends.
 */
#include "platform/x11/gnome_session.h"

#include <cstdlib>

namespace platform::x11 {

bool IsGnomeWayland(std::string_view sessionType, std::string_view currentDesktops) {
    if (sessionType != "wayland")
        return false;
    for (std::string_view rest = currentDesktops;;) {
        std::size_t colon = rest.find(':');
        // Whole names are compared, case included: "ubuntu:GNOME" fails on "ubuntu", then matches;
        // "GNOME-Classic" alone never does.
        if (rest.substr(0, colon) == "GNOME")
            return true;
        if (colon == std::string_view::npos)
            return false;
        rest.remove_prefix(colon + 1);
    }
}

bool InGnomeWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    return type && desktops && IsGnomeWayland(type, desktops);
}

} // namespace platform::x11
