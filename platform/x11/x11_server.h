#pragma once

#include "platform/desktop.h"
#include "platform/x11/keymap.h"
#include "platform/x11/xcb_util.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <xcb/xcb.h>

namespace platform::x11 {

inline constexpr double kDefaultDpi = 96;

// Our own connection to the display and what we keep knowing of it: the atoms, the root's
// size, its resources and window manager as the root's events report them, the active window
// as last answered, the keys that type Ctrl and "v" (read when first needed).
class Server {
  public:
    explicit Server(xcb_connection_t* c) : c_(c) {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        xcb_screen_t* s = xcb_setup_roots_iterator(setup).data;
        root_ = s->root;
        widthPx_ = s->width_in_pixels;
        heightPx_ = s->height_in_pixels;
        activeAtom_ = InternAtom(c_, "_NET_ACTIVE_WINDOW");
        workAreaAtom_ = InternAtom(c_, "_NET_WORKAREA");
        currentDesktopAtom_ = InternAtom(c_, "_NET_CURRENT_DESKTOP");
        frameAtom_ = InternAtom(c_, "_NET_FRAME_EXTENTS");
        resourcesAtom_ = InternAtom(c_, "RESOURCE_MANAGER");
        wmCheckAtom_ = InternAtom(c_, "_NET_SUPPORTING_WM_CHECK");
        // Root property and size changes arrive as events, so the per-tick path asks nothing
        // for them; they are read from the queue at the next tick.
        uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        readDpi();
        readWmCheck();
        xcb_flush(c_);
    }
    ~Server() {
        discardPending();
        xcb_disconnect(c_);
    }

    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;

    xcb_connection_t* connection() const { return c_; }

    xcb_get_property_cookie_t requestActive() {
        return xcb_get_property(c_, 0, root_, activeAtom_, XCB_ATOM_WINDOW, 0, 1);
    }

    void discardPending() {
        if (pendingActive_)
            xcb_discard_reply(c_, pendingActive_->sequence);
        if (pendingFocus_)
            xcb_discard_reply(c_, pendingFocus_->sequence);
        pendingActive_.reset();
        pendingFocus_.reset();
    }

    // Reading the socket costs a system call; the per-tick questions take what the reading of
    // their replies queued, and only the hand-back, which must not act on a stale answer, reads.
    void drainEvents(bool readSocket = false) {
        auto next = readSocket ? xcb_poll_for_event : xcb_poll_for_queued_event;
        while (xcb_generic_event_t* e = next(c_)) {
            Reply<xcb_generic_event_t> event(e);
            switch (e->response_type & 0x7f) {
            case 0: // an error from a window that has gone; nothing to do
                break;
            case XCB_PROPERTY_NOTIFY: {
                auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
                if (p->atom == activeAtom_)
                    activeKnown_ = false;
                if (p->atom == resourcesAtom_)
                    dpiStale_ = true;
                if (p->atom == wmCheckAtom_)
                    wmStale_ = true;
                break;
            }
            case XCB_CONFIGURE_NOTIFY: {
                auto* n = reinterpret_cast<xcb_configure_notify_event_t*>(e);
                if (n->window == root_) {
                    widthPx_ = n->width;
                    heightPx_ = n->height;
                }
                break;
            }
            case XCB_MAPPING_NOTIFY:
                keysKnown_ = false;
                break;
            default:
                break;
            }
        }
    }

    double dpi() {
        drainEvents();
        if (dpiStale_)
            readDpi();
        return dpi_;
    }

    // Xft.dpi is the logical resolution that toolkits scale by; without it, 96.
    void readDpi() {
        dpiStale_ = false;
        dpi_ = kDefaultDpi;
        auto cookie = xcb_get_property(c_, 0, root_, resourcesAtom_, XCB_ATOM_STRING, 0, 1 << 16);
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c_, cookie, nullptr));
        if (!r)
            return;
        std::string_view db(static_cast<const char*>(xcb_get_property_value(r.get())),
                            static_cast<size_t>(xcb_get_property_value_length(r.get())));
        constexpr std::string_view key = "Xft.dpi:";
        for (size_t at = db.find(key); at != std::string_view::npos; at = db.find(key, at + 1)) {
            if (at != 0 && db[at - 1] != '\n')
                continue;
            double v = std::atof(std::string(db.substr(at + key.size(), 16)).c_str());
            if (v > 0)
                dpi_ = v;
            break;
        }
    }

    void readWmCheck() {
        wmStale_ = false;
        auto cookie = xcb_get_property(c_, 0, root_, wmCheckAtom_, XCB_ATOM_WINDOW, 0, 1);
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c_, cookie, nullptr));
        ewmh_ = WindowValue(r.get()).has_value();
    }

    const PasteKeys& pasteKeys() {
        if (!keysKnown_) {
            keys_ = FindPasteKeys(c_);
            keysKnown_ = true;
        }
        return keys_;
    }

    xcb_window_t inputFocus() {
        Reply<xcb_get_input_focus_reply_t> f(
            xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        if (!f || f->focus == XCB_NONE || f->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
            return 0;
        return f->focus;
    }

    xcb_window_t parentOf(xcb_window_t w) {
        Reply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
        return t ? t->parent : XCB_NONE;
    }

    // Without a reparenting window manager a top-level is a child of the root.
    xcb_window_t focusedTopLevel() {
        xcb_window_t w = inputFocus();
        for (int depth = 0; w != XCB_NONE && depth < 64; ++depth) {
            xcb_window_t parent = parentOf(w);
            if (parent == root_)
                return w;
            w = parent;
        }
        return 0;
    }

    // The focus is on w itself or on a window inside it.
    bool focusWithin(xcb_window_t target) {
        xcb_window_t w = inputFocus();
        for (int depth = 0; w != XCB_NONE && w != root_ && depth < 64; ++depth) {
            if (w == target)
                return true;
            w = parentOf(w);
        }
        return false;
    }

    void sendClientMessage(xcb_window_t w, xcb_atom_t type, std::initializer_list<uint32_t> data) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = w;
        ev.type = type;
        size_t i = 0;
        for (uint32_t d : data)
            ev.data.data32[i++] = d;
        xcb_send_event(c_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
    }

  protected:
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    uint16_t widthPx_ = 0, heightPx_ = 0;
    xcb_atom_t activeAtom_, workAreaAtom_, currentDesktopAtom_, frameAtom_, resourcesAtom_,
        wmCheckAtom_;
    std::optional<xcb_get_property_cookie_t> pendingActive_;
    std::optional<xcb_get_input_focus_cookie_t> pendingFocus_;
    HWND active_ = 0;
    bool activeKnown_ = false;
    double dpi_ = kDefaultDpi;
    bool dpiStale_ = false;
    bool ewmh_ = false, wmStale_ = false;
    PasteKeys keys_;
    bool keysKnown_ = false;
};

} // namespace platform::x11
