#pragma once

struct zwlr_foreign_toplevel_manager_v1;

namespace platform::wayland {

class Connection;

// wlroots' windows: each one's app_id and whether it is the active one, as of each done.
void FollowToplevels(Connection& c, zwlr_foreign_toplevel_manager_v1* manager);

} // namespace platform::wayland
