#include "platform/x11/instance_selection.h"

#include "platform/x11/xcb_util.h"

#include <unistd.h>

namespace platform::x11 {
namespace {

// The connection that holds the selection, open until the process ends.
xcb_connection_t* held = nullptr;

// Nobody reads the selection; a request for it is refused at once, so that no requestor waits
// and nothing piles up on the connection.
void Drain(xcb_connection_t* c) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
        if ((e->response_type & 0x7f) == XCB_SELECTION_REQUEST) {
            auto* r = reinterpret_cast<xcb_selection_request_event_t*>(e);
            xcb_selection_notify_event_t refusal{};
            refusal.response_type = XCB_SELECTION_NOTIFY;
            refusal.time = r->time;
            refusal.requestor = r->requestor;
            refusal.selection = r->selection;
            refusal.target = r->target;
            refusal.property = XCB_ATOM_NONE;
            xcb_send_event(c, 0, r->requestor, XCB_EVENT_MASK_NO_EVENT,
                           reinterpret_cast<const char*>(&refusal));
        }
        std::free(e);
    }
    xcb_flush(c);
}

void WatchRequests(xcb_connection_t* c, Toolkit* toolkit) {
    if (!toolkit)
        return;
    toolkit->WatchReadable(xcb_get_file_descriptor(c), [c] {
        Drain(c);
        // A server that has gone has no more requests to send.
        return !xcb_connection_has_error(c);
    });
}

xcb_window_t RootOf(xcb_connection_t* c, int screen) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; it.rem && i < screen; ++i)
        xcb_screen_next(&it);
    return it.rem ? it.data->root : xcb_window_t{XCB_WINDOW_NONE};
}

} // namespace

InstanceCheck ClaimServerSelection(const std::string& display, Toolkit* toolkit) {
    if (held)
        return {InstanceCheck::First, {}};
    int screen = 0;
    xcb_connection_t* c = xcb_connect(display.empty() ? nullptr : display.c_str(), &screen);
    auto failed = [&](const std::string& why) {
        xcb_disconnect(c);
        return InstanceCheck{InstanceCheck::Failed, why + " (the single-copy claim on " +
                                                        (display.empty() ? ":0" : display) + ")"};
    };
    if (xcb_connection_has_error(c))
        return failed("cannot open the X display");
    xcb_window_t root = RootOf(c, screen);
    std::string name = "_MOKORIE_S_" + std::to_string(::getuid());
    xcb_atom_t selection = InternAtom(c, name.c_str());
    if (root == XCB_WINDOW_NONE || selection == XCB_ATOM_NONE)
        return failed("cannot name the selection " + name);
    xcb_window_t own = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, own, root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);

    // Asked and taken under a grab, so that of two copies that start together the second sees
    // the first's owner; the answers are round trips, so the server has decided when they come.
    xcb_grab_server(c);
    Reply<xcb_get_selection_owner_reply_t> before(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    if (before && before->owner == XCB_WINDOW_NONE)
        xcb_set_selection_owner(c, own, selection, XCB_CURRENT_TIME);
    Reply<xcb_get_selection_owner_reply_t> after(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    xcb_ungrab_server(c);
    xcb_flush(c);
    if (!before || !after)
        return failed("the X server did not answer for the selection " + name);
    if (after->owner != own) {
        xcb_disconnect(c);
        return {InstanceCheck::Earlier, {}};
    }
    held = c;
    WatchRequests(c, toolkit);
    return {InstanceCheck::First, {}};
}

} // namespace platform::x11

namespace platform {

// The server decides; the lock stands behind it for a server that cannot be asked the same way
// (two servers under one name see one lock).
InstanceCheck PrevInstance(const std::string& display, Toolkit* toolkit) {
    InstanceCheck server = x11::ClaimServerSelection(display, toolkit);
    if (server.state != InstanceCheck::First)
        return server;
    return PrevInstanceLock(display);
}

} // namespace platform
