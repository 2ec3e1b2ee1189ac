#pragma once

#include "platform/desktop.h"

#include <memory>
#include <xcb/xcb.h>

namespace platform::x11 {

// GNOME's Wayland session: the X server sees the pointer only while it is over an X window, and
// over a native window XQueryPointer goes on reporting the last place it saw. A window of ours
// one pixel wide along the screen's right edge, above every window, is where the X server sees
// the pointer arrive; when it moves on to a native window the server takes it off every X window.
class EdgeWindow {
  public:
    // Null when the window cannot be made.
    static std::unique_ptr<EdgeWindow> Create(xcb_connection_t* c, const xcb_screen_t& screen);
    ~EdgeWindow();
    EdgeWindow(const EdgeWindow&) = delete;
    EdgeWindow& operator=(const EdgeWindow&) = delete;

    // Keeps the window along the right edge of a screen of this size.
    void Follow(int width, int height);

    // Above the palette: see the .cpp.
    void Raise();

    // The pointer as the palette should take it: where the server saw it while it is over an X
    // window (the child of the root that holds it), else left of the screen, outside any strip.
    static POINT Seen(POINT queried, xcb_window_t child);

  private:
    EdgeWindow(xcb_connection_t* c, xcb_window_t w) : c_(c), w_(w) {}
    xcb_connection_t* c_;
    xcb_window_t w_;
    int width_ = 0, height_ = 0;
};

// XDG_SESSION_TYPE is wayland and XDG_CURRENT_DESKTOP names GNOME (it may name several).
bool InGnomeWaylandSession();

} // namespace platform::x11
