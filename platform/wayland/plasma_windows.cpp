/*
 * Follows KWin's windows and reports the app id and active state of each to the connection. The
 * manager's window event creates a proxy with a heap-allocated Window as its listener data;
 * changes to the id or the state update that record and report it through Seen. The unmapped event
 * ends both.
 */
#include "platform/wayland/plasma_windows.h"

#include "platform/wayland/client.h"

#include <wayland-client.h>

#include "plasma-window-management-client.h"

namespace platform::wayland {
namespace {

// What has been heard of one window so far. The id and the state arrive in separate events, so
// each is kept here for the report that the other causes.
struct Window {
    Connection* c;
    std::string appId;
    bool active = false;
};

using W = org_kde_plasma_window;

// Reports both values, even while one is still unset. The proxy pointer identifies the window, the
// same one that DropToplevel is given later.
void Seen(void* data, W* w) {
    auto* win = static_cast<Window*>(data);
    win->c->NoteToplevel(w, win->appId, win->active);
}

// Events of no interest still get an empty handler, because libwayland aborts on an event whose
// handler is null.
const org_kde_plasma_window_listener kWindow{
    .title_changed = [](void*, W*, const char*) {},
    .app_id_changed =
        [](void* data, W* w, const char* id) {
            static_cast<Window*>(data)->appId = id ? id : "";
            Seen(data, w);
        },
    .state_changed =
        [](void* data, W* w, uint32_t flags) {
            // The state is a set of bits; any change of them comes here, and only the active bit
            // is kept.
            static_cast<Window*>(data)->active =
                flags & ORG_KDE_PLASMA_WINDOW_MANAGEMENT_STATE_ACTIVE;
            Seen(data, w);
        },
    .virtual_desktop_changed = [](void*, W*, int32_t) {},
    .themed_icon_name_changed = [](void*, W*, const char*) {},
    .unmapped =
        [](void* data, W* w) {
            auto* win = static_cast<Window*>(data);
            // The connection is told first, while the proxy still exists. The record goes last, as
            // it holds the connection pointer used here.
            win->c->DropToplevel(w);
            org_kde_plasma_window_destroy(w);
            delete win;
        },
    .initial_state = [](void*, W*) {},
    .parent_window = [](void*, W*, W*) {},
    .geometry = [](void*, W*, int32_t, int32_t, uint32_t, uint32_t) {},
    .icon_changed = [](void*, W*) {},
    .pid_changed = [](void*, W*, uint32_t) {},
    .virtual_desktop_entered = [](void*, W*, const char*) {},
    .virtual_desktop_left = [](void*, W*, const char*) {},
    .application_menu = [](void*, W*, const char*, const char*) {},
    .activity_entered = [](void*, W*, const char*) {},
    .activity_left = [](void*, W*, const char*) {},
    .resource_name_changed = [](void*, W*, const char*) {},
};

using M = org_kde_plasma_window_management;

const org_kde_plasma_window_management_listener kManager{
    .show_desktop_changed = [](void*, M*, uint32_t) {},
    .window =
        [](void* data, M* m, uint32_t id) {
            // Owned by the window's listener from here on and deleted in unmapped.
            auto* win = new Window{static_cast<Connection*>(data), {}, false};
            W* w = org_kde_plasma_window_management_get_window(m, id);
            org_kde_plasma_window_add_listener(w, &kWindow, win);
        },
    .stacking_order_changed = [](void*, M*, wl_array*) {},
    .stacking_order_uuid_changed = [](void*, M*, const char*) {},
    .window_with_uuid = [](void*, M*, uint32_t, const char*) {},
};

} // namespace

// The connection is stored as a bare pointer, so it must outlive the events of the manager and its
// windows.
void FollowPlasmaWindows(Connection& c, org_kde_plasma_window_management* manager) {
    org_kde_plasma_window_management_add_listener(manager, &kManager, &c);
}

} // namespace platform::wayland
