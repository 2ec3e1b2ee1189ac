/*
 * Turns the wlroots foreign-toplevel events into calls on the Connection. The manager's toplevel
 * event gives each new window its own listener and Pending. app_id and state events only fill that
 * Pending, and done passes both values to NoteToplevel, so the Connection sees no half-told
 * change.
 */
#include "platform/wayland/toplevels.h"

#include "platform/wayland/client.h"

#include <wayland-client.h>

#include "wlr-foreign-toplevel-management-unstable-v1-client.h"

namespace platform::wayland {
namespace {

// What a window's events said since its last done.
struct Pending {
    // Borrowed: each Pending points at the one Connection given to FollowToplevels, which has to
    // outlive the events.
    Connection* c;
    std::string appId;
    bool activated = false;
};

using H = zwlr_foreign_toplevel_handle_v1;

Pending* P(void* data) {
    return static_cast<Pending*>(data);
}

const zwlr_foreign_toplevel_handle_v1_listener kHandle{
    .title = [](void*, H*, const char*) {},
    .app_id = [](void* data, H*, const char* id) { P(data)->appId = id ? id : ""; },
    .output_enter = [](void*, H*, wl_output*) {},
    .output_leave = [](void*, H*, wl_output*) {},
    .state =
        [](void* data, H*, wl_array* states) {
            // Starts from false because the event carries the full set of states: a window that
            // lost the focus is told by the state's absence.
            bool activated = false;
            const auto* s = static_cast<const uint32_t*>(states->data);
            // The array's size is in bytes: 8 bytes are two states.
            for (size_t i = 0; i < states->size / sizeof(uint32_t); ++i)
                activated |= s[i] == ZWLR_FOREIGN_TOPLEVEL_HANDLE_V1_STATE_ACTIVATED;
            P(data)->activated = activated;
        },
    .done = [](void* data,
               H* h) { P(data)->c->NoteToplevel(h, P(data)->appId, P(data)->activated); },
    .closed =
        [](void* data, H* h) {
            // The Connection lets go of the handle before it is destroyed, and the Pending goes
            // last because the Connection is reached through it.
            P(data)->c->DropToplevel(h);
            zwlr_foreign_toplevel_handle_v1_destroy(h);
            delete P(data);
        },
    .parent = [](void*, H*, H*) {},
};

using M = zwlr_foreign_toplevel_manager_v1;

const zwlr_foreign_toplevel_manager_v1_listener kManager{
    .toplevel =
        [](void* data, M*, H* h) {
            // The listener's data pointer is what holds the Pending from here on; closed deletes
            // it.
            zwlr_foreign_toplevel_handle_v1_add_listener(
                h, &kHandle, new Pending{static_cast<Connection*>(data), {}, false});
        },
    .finished =
        [](void* data, M* m) {
            static_cast<Connection*>(data)->ToplevelsFinished();
            zwlr_foreign_toplevel_manager_v1_destroy(m);
        },
};

} // namespace

void FollowToplevels(Connection& c, zwlr_foreign_toplevel_manager_v1* manager) {
    zwlr_foreign_toplevel_manager_v1_add_listener(manager, &kManager, &c);
}

} // namespace platform::wayland
