/*
 * Serves text to other X clients as the owner of CLIPBOARD and, when asked, PRIMARY. Own stamps
 * its claim with the server's time and stores the text; events passed to Handle then write that
 * text into a requestor's property, or drop it when another client takes the selection. Text too
 * large for one request becomes a Transfer, which moves on one piece per property deletion and
 * shares ownership of its text, so a later Own does not disturb it. Transfers advance only while
 * the caller feeds events to Handle, and abandoned ones go only through ForgetStalled.
 */
#include "platform/x11/selection_server.h"

#include "platform/x11/xcb_util.h"

#include <algorithm>
#include <array>

namespace platform::x11 {
namespace {

using Clock = std::chrono::steady_clock;

// A requestor that takes no INCR piece for this long has gone or given up.
constexpr std::chrono::seconds kTransferStall{10};
// Pieces no larger than this, whatever the server would take in one request.
constexpr std::size_t kMaxPiece = std::size_t{256} * 1024;

// STRING is Latin-1: what it cannot hold becomes "?", as other toolkits serve it.
std::string Latin1(const std::string& utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        auto b = static_cast<unsigned char>(utf8[i]);
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        // Lead bytes up to 0xc3 reach U+00FF, the end of Latin-1: é, bytes c3 a9, gives (3 << 6) |
        // 0x29 = 0xe9. The euro sign, bytes e2 82 ac, gives one "?" and skips all three bytes.
        if (len == 1)
            out += static_cast<char>(b);
        else if (len == 2 && i + 1 < utf8.size() && b <= 0xc3)
            out += static_cast<char>(((b & 0x1f) << 6) |
                                     (static_cast<unsigned char>(utf8[i + 1]) & 0x3f));
        else
            out += '?';
        i += len;
    }
    return out;
}

} // namespace

SelectionServer::SelectionServer(xcb_connection_t* c) : c_(c) {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    xcb_screen_t* screen = xcb_setup_roots_iterator(setup).data;
    window_ = xcb_generate_id(c_);
    uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // The window is never mapped; it exists to own selections and to carry the time property. Its
    // event mask is what lets ServerTime see its own property change.
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
    constexpr std::array names{"CLIPBOARD",
                               "TARGETS",
                               "TIMESTAMP",
                               "UTF8_STRING",
                               "TEXT",
                               "text/plain",
                               "text/plain;charset=utf-8",
                               "INCR",
                               "MULTIPLE",
                               "_MOKORIE_TIME"};
    // All requests go out before the first reply is awaited, so ten names cost about one round
    // trip. The members below are filled by index, so their order must match this list.
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies;
    for (std::size_t i = 0; i < names.size(); ++i)
        cookies[i] = xcb_intern_atom(
            c_, 0, static_cast<uint16_t>(std::char_traits<char>::length(names[i])), names[i]);
    std::array<xcb_atom_t, names.size()> atoms{};
    for (std::size_t i = 0; i < names.size(); ++i) {
        Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c_, cookies[i], nullptr));
        atoms[i] = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    clipboard_ = atoms[0], targets_ = atoms[1], timestamp_ = atoms[2], utf8_ = atoms[3];
    text_ = atoms[4], textPlain_ = atoms[5], textPlainUtf8_ = atoms[6], incr_ = atoms[7];
    multiple_ = atoms[8], timeProperty_ = atoms[9];
    // The request's header and the property's own fields take some of what a request may carry.
    std::size_t most = static_cast<std::size_t>(xcb_get_maximum_request_length(c_)) * 4;
    // The server counts in units of four bytes: a limit of 65535 units is 262140 bytes, less 512
    // is 261628, just under kMaxPiece. The test on 1024 keeps the subtraction from wrapping.
    piece_ = std::min(kMaxPiece, most > 1024 ? most - 512 : 512);
}

SelectionServer::~SelectionServer() {
    for (const Transfer& t : transfers_)
        Watch(t.requestor, false);
    // The server releases the selections of a destroyed window. The connection stays open, since
    // the constructor was only handed it.
    xcb_destroy_window(c_, window_);
    xcb_flush(c_);
}

// A zero-length append makes the server tell its time in the event it sends back.
xcb_timestamp_t SelectionServer::ServerTime() {
    xcb_change_property(c_, XCB_PROP_MODE_APPEND, window_, timeProperty_, XCB_ATOM_INTEGER, 32, 0,
                        nullptr);
    xcb_flush(c_);
    std::vector<Reply<xcb_generic_event_t>> others;
    xcb_timestamp_t time = XCB_CURRENT_TIME;
    // The wait returns null only when the connection has failed; the time then stays
    // XCB_CURRENT_TIME.
    while (xcb_generic_event_t* e = xcb_wait_for_event(c_)) {
        Reply<xcb_generic_event_t> event(e);
        auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        if ((e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p->window == window_ &&
            p->atom == timeProperty_) {
            time = p->time;
            break;
        }
        others.push_back(std::move(event));
    }
    // Requests that came meanwhile are still for the text held before.
    for (auto& e : others)
        Handle(e.get());
    return time;
}

bool SelectionServer::Own(std::string utf8, bool primaryToo) {
    // Must run before the stored text changes: a SelectionClear queued ahead of the time event is
    // spent on the old text here and cannot wipe the new one.
    xcb_timestamp_t time = ServerTime();
    auto text = std::make_shared<const std::string>(std::move(utf8));
    clipboardText_ = text;
    ownedAt_ = time;
    xcb_set_selection_owner(c_, window_, clipboard_, time);
    if (primaryToo) {
        primaryText_ = text;
        xcb_set_selection_owner(c_, window_, XCB_ATOM_PRIMARY, time);
    }
    // Setting an owner has no reply, and the server silently ignores a claim older than the
    // current one, so the owner is read back. Only CLIPBOARD decides the result.
    Reply<xcb_get_selection_owner_reply_t> r(
        xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, clipboard_), nullptr));
    return r && r->owner == window_;
}

// Null for a selection not served here or one whose text was lost; Answer turns that into a
// refusal.
SelectionServer::Text SelectionServer::Held(xcb_atom_t selection) const {
    if (selection == clipboard_)
        return clipboardText_;
    if (selection == XCB_ATOM_PRIMARY)
        return primaryText_;
    return nullptr;
}

void SelectionServer::Handle(const xcb_generic_event_t* e) {
    // The mask strips the bit that marks events sent by a client, so they are handled like the
    // server's own. The event is only read and stays the caller's.
    switch (e->response_type & 0x7f) {
    case XCB_SELECTION_REQUEST:
        Serve(*reinterpret_cast<const xcb_selection_request_event_t*>(e));
        break;
    case XCB_SELECTION_CLEAR: {
        // Another program took it: the text is theirs to serve now.
        auto* clear = reinterpret_cast<const xcb_selection_clear_event_t*>(e);
        if (clear->selection == clipboard_)
            clipboardText_.reset();
        else if (clear->selection == XCB_ATOM_PRIMARY)
            primaryText_.reset();
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(e);
        // Our own writes to the property raise this event too, as a new value; only a deletion
        // asks for the next piece.
        if (p->state != XCB_PROPERTY_DELETE)
            break;
        auto t = std::find_if(transfers_.begin(), transfers_.end(), [&](const Transfer& t) {
            return t.requestor == p->window && t.property == p->atom;
        });
        if (t == transfers_.end())
            break;
        // Read before SendPiece moves the offset. With 600 KiB of text and pieces of 256 KiB,
        // three deletions send 256, 256 and 88 KiB; the fourth finds the offset at the end, sends
        // the empty piece and closes the transfer.
        bool last = t->offset == t->data->size();
        SendPiece(*t);
        if (last) {
            // Copied first, because erase invalidates t.
            xcb_window_t w = t->requestor;
            transfers_.erase(t);
            Watch(w, false);
        }
        xcb_flush(c_);
        break;
    }
    default: // errors of requestors that went away, and what else the server sends
        break;
    }
}

void SelectionServer::Serve(const xcb_selection_request_event_t& r) {
    // Clients older than ICCCM 2 name no property: the target is the property then.
    xcb_atom_t property = r.property == XCB_ATOM_NONE ? r.target : r.property;
    // The property is written before the notify goes out, as the requestor may read it as soon as
    // the event arrives.
    bool answered = Answer(r, property);
    xcb_selection_notify_event_t n{};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.time = r.time;
    n.requestor = r.requestor;
    n.selection = r.selection;
    n.target = r.target;
    n.property = answered ? property : xcb_atom_t{XCB_ATOM_NONE};
    // With an empty event mask the server delivers to the client that created the requestor
    // window, whatever events it selected.
    xcb_send_event(c_, 0, r.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&n));
    xcb_flush(c_);
}

bool SelectionServer::Answer(const xcb_selection_request_event_t& r, xcb_atom_t property) {
    Text held = Held(r.selection);
    if (!held || r.requestor == XCB_NONE)
        return false;
    if (r.target == targets_) {
        // Each atom offered here has its own case in this method; a new format needs both.
        const xcb_atom_t offered[] = {targets_,   timestamp_,      utf8_, textPlainUtf8_,
                                      textPlain_, XCB_ATOM_STRING, text_};
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_ATOM, 32,
                            std::size(offered), offered);
        return true;
    }
    if (r.target == timestamp_) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, XCB_ATOM_INTEGER, 32,
                            1, &ownedAt_);
        return true;
    }
    xcb_atom_t type;
    Text data = held;
    if (r.target == utf8_ || r.target == textPlainUtf8_ || r.target == textPlain_)
        type = r.target;
    else if (r.target == text_) // the owner picks TEXT's encoding
        type = utf8_;
    else if (r.target == XCB_ATOM_STRING) {
        type = XCB_ATOM_STRING;
        // The converted copy is held by data, so a Transfer can keep it alive after this call, and
        // its size, not the UTF-8 size, decides on INCR.
        data = std::make_shared<const std::string>(Latin1(*held));
    } else {
        return false; // MULTIPLE and anything else
    }
    if (data->size() <= piece_) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, type, 8,
                            static_cast<uint32_t>(data->size()), data->data());
        return true;
    }
    // The requestor deletes the property to ask for each next piece.
    Watch(r.requestor, true);
    // The INCR property carries the total size and no text; the first bytes follow once the
    // requestor deletes it. Watch must come earlier, or a quick deletion would go unseen and the
    // transfer would stall.
    auto size = static_cast<uint32_t>(data->size());
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r.requestor, property, incr_, 32, 1, &size);
    transfers_.push_back(Transfer{r.requestor, property, type, std::move(data), 0, Clock::now()});
    return true;
}

// Sends the next piece; the one after the last is empty, which ends the transfer.
void SelectionServer::SendPiece(Transfer& t) {
    std::size_t n = std::min(piece_, t.data->size() - t.offset);
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, t.requestor, t.property, t.type, 8,
                        static_cast<uint32_t>(n), t.data->data() + t.offset);
    t.offset += n;
    t.last = Clock::now();
}

// Transfers to one window share a single event selection, so switching off does nothing while the
// list still holds one for it. A finished transfer must therefore be erased before this call.
void SelectionServer::Watch(xcb_window_t w, bool on) {
    bool others = std::any_of(transfers_.begin(), transfers_.end(),
                              [&](const Transfer& t) { return t.requestor == w; });
    if (!on && others)
        return;
    uint32_t mask = on ? XCB_EVENT_MASK_PROPERTY_CHANGE : XCB_EVENT_MASK_NO_EVENT;
    // The server keeps an event mask per client, so the requestor's own selection is untouched.
    xcb_change_window_attributes(c_, w, XCB_CW_EVENT_MASK, &mask);
}

void SelectionServer::ForgetStalled() {
    auto now = Clock::now();
    for (auto t = transfers_.begin(); t != transfers_.end();) {
        // The limit runs from the last piece sent, or from the start if none was, so a long
        // transfer may take far more than ten seconds in all.
        if (now - t->last < kTransferStall) {
            ++t;
            continue;
        }
        xcb_window_t w = t->requestor;
        t = transfers_.erase(t);
        Watch(w, false);
    }
    xcb_flush(c_);
}

} // namespace platform::x11
