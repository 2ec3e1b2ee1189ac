/*
 * Asks the system tray to take in a window, over a separate X connection. Open prepares the atoms,
 * Manager finds the tray's window, RequestDock sends it the request, and Embedded shows later
 * whether the tray acted on it. Methods wait for the server's answer and collect errors on the
 * spot, since nothing here reads the connection's event queue.
 */
#include "platform/x11/tray_dock.h"

#include "platform/x11/xcb_util.h"

#include <string>

namespace platform::x11 {
namespace {

constexpr std::uint32_t kSystemTrayRequestDock = 0;
constexpr std::uint32_t kXEmbedVersion = 0, kXEmbedMapped = 1;

} // namespace

struct TrayDock::Impl {
    xcb_connection_t* c = nullptr;
    xcb_atom_t selection = XCB_ATOM_NONE, opcode = XCB_ATOM_NONE, info = XCB_ATOM_NONE;
    // Also releases a connection that failed to open, when Open returns early.
    ~Impl() { xcb_disconnect(c); }
};

std::unique_ptr<TrayDock> TrayDock::Open() {
    auto impl = std::make_unique<Impl>();
    int screen = 0;
    impl->c = xcb_connect(nullptr, &screen);
    if (xcb_connection_has_error(impl->c))
        return nullptr;
    // Each screen has its own tray selection: with a default screen of 1 the name is
    // _NET_SYSTEM_TRAY_S1.
    std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    impl->selection = InternAtom(impl->c, name.c_str());
    impl->opcode = InternAtom(impl->c, "_NET_SYSTEM_TRAY_OPCODE");
    impl->info = InternAtom(impl->c, "_XEMBED_INFO");
    if (impl->selection == XCB_ATOM_NONE || impl->opcode == XCB_ATOM_NONE ||
        impl->info == XCB_ATOM_NONE)
        return nullptr;
    return std::unique_ptr<TrayDock>(new TrayDock(std::move(impl)));
}

TrayDock::TrayDock(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
TrayDock::~TrayDock() = default;

std::uint32_t TrayDock::Manager() {
    xcb_connection_t* c = impl_->c;
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_get_selection_owner_reply_t> r(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, impl_->selection), &error));
    Reply<xcb_generic_error_t> freed(error);
    // A failed request and a selection without an owner both give 0.
    return r ? r->owner : 0;
}

bool TrayDock::RequestDock(std::uint32_t manager, std::uint32_t window) {
    xcb_connection_t* c = impl_->c;
    // The window is another connection's: the round trip tells whether the server has made it.
    xcb_generic_error_t* missing = nullptr; // else it would wait on the connection, unread
    Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), &missing));
    Reply<xcb_generic_error_t> freed(missing);
    if (!a)
        return false;
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = manager;
    m.type = impl_->opcode;
    m.data.data32[0] = XCB_CURRENT_TIME;
    m.data.data32[1] = kSystemTrayRequestDock;
    m.data.data32[2] = window;
    // Success means only that the manager window existed to receive the message; docking itself
    // happens later, in the tray's own time.
    Reply<xcb_generic_error_t> error(
        xcb_request_check(c, xcb_send_event_checked(c, 0, manager, XCB_EVENT_MASK_NO_EVENT,
                                                    reinterpret_cast<const char*>(&m))));
    return !error;
}

bool TrayDock::Embedded(std::uint32_t window) {
    xcb_connection_t* c = impl_->c;
    xcb_generic_error_t* error = nullptr;
    Reply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c, xcb_query_tree(c, window), &error));
    Reply<xcb_generic_error_t> freed(error);
    // A new top-level window is a child of the root, and a tray embeds it by reparenting. A failed
    // query counts as not embedded.
    return t && t->parent != t->root;
}

void TrayDock::SayMapped(std::uint32_t window) {
    xcb_connection_t* c = impl_->c;
    // The property holds the protocol version, then the flags, and its type is the same atom as
    // its name. Writing an unchanged value still raises PropertyNotify for those who watch the
    // window.
    const std::uint32_t info[] = {kXEmbedVersion, kXEmbedMapped};
    // Checked, so that a window gone meanwhile leaves no error waiting on the connection.
    Reply<xcb_generic_error_t> error(
        xcb_request_check(c, xcb_change_property_checked(c, XCB_PROP_MODE_REPLACE, window,
                                                         impl_->info, impl_->info, 32, 2, info)));
}

} // namespace platform::x11
