/*
 * Asks RandR for the active monitors and turns position and size into edges.
 */
#include "platform/x11/monitors.h"

#include "platform/x11/xcb_util.h"

#include <xcb/randr.h>

namespace platform::x11 {

std::vector<RECT> Monitors(xcb_connection_t* c, xcb_window_t root) {
    std::vector<RECT> out;
    const xcb_query_extension_reply_t* ext = xcb_get_extension_data(c, &xcb_randr_id);
    // A request for an absent extension would make xcb shut the connection down.
    if (!ext || !ext->present)
        return out;
    Reply<xcb_randr_get_monitors_reply_t> r(
        xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr));
    if (!r)
        return out;
    // Width 1920 at x 1920 gives left 1920, right 3840, one past the last column.
    for (auto it = xcb_randr_get_monitors_monitors_iterator(r.get()); it.rem;
         xcb_randr_monitor_info_next(&it))
        out.push_back(RECT{it.data->x, it.data->y, it.data->x + it.data->width,
                           it.data->y + it.data->height});
    return out;
}

} // namespace platform::x11
