#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>
#include <xcb/xcb.h>

namespace platform::x11 {

// Owns CLIPBOARD (and PRIMARY when asked) on one connection and answers every request for
// them. ICCCM lets an owner refuse a request older than its ownership; toolkits that hand on a
// stale time (an input-method module does) would then never paste, so no request is refused
// for its time. Large texts go out in INCR pieces as the requestor takes them.
class SelectionServer {
  public:
    explicit SelectionServer(xcb_connection_t* c);
    ~SelectionServer();
    SelectionServer(const SelectionServer&) = delete;
    SelectionServer& operator=(const SelectionServer&) = delete;

    // Takes the selections with the text; true when the server names us their owner.
    bool Own(std::string utf8, bool primaryToo);
    void Handle(const xcb_generic_event_t* e);

    // INCR transfers still going; ones whose requestor stopped taking pieces are dropped.
    bool Transferring() const { return !transfers_.empty(); }
    void ForgetStalled();

  private:
    using Text = std::shared_ptr<const std::string>;
    struct Transfer {
        xcb_window_t requestor;
        xcb_atom_t property, type;
        Text data;
        std::size_t offset;
        std::chrono::steady_clock::time_point last;
    };

    xcb_timestamp_t ServerTime();
    void Serve(const xcb_selection_request_event_t& r);
    bool Answer(const xcb_selection_request_event_t& r, xcb_atom_t property);
    void SendPiece(Transfer& t);
    void Watch(xcb_window_t w, bool on);
    Text Held(xcb_atom_t selection) const;

    xcb_connection_t* c_;
    xcb_window_t window_;
    xcb_atom_t clipboard_, targets_, timestamp_, utf8_, text_, textPlain_, textPlainUtf8_, incr_,
        multiple_, timeProperty_;
    std::size_t piece_; // the largest property one request may carry, bounded
    Text clipboardText_, primaryText_;
    xcb_timestamp_t ownedAt_ = XCB_CURRENT_TIME;
    std::vector<Transfer> transfers_;
};

} // namespace platform::x11
