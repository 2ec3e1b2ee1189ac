#pragma once

struct org_kde_plasma_window_management;

namespace platform::wayland {

class Connection;

// KWin's windows, which it names to a program its desktop file grants them to: the active
// one and its app_id, in the place of wlroots' foreign-toplevel.
void FollowPlasmaWindows(Connection& c, org_kde_plasma_window_management* manager);

} // namespace platform::wayland
