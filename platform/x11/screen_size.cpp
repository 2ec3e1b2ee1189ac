/*
 * Looks up the default screen among the server's roots and returns its pixel size as a rectangle
 * from the origin.
 */
#include "platform/x11/screen_size.h"

#include <xcb/xcb.h>

namespace platform::x11 {

std::optional<RECT> XScreenRect() {
    int number = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &number);
    std::optional<RECT> rect;
    if (!xcb_connection_has_error(c)) {
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
        for (int i = 0; it.rem && i < number; ++i)
            xcb_screen_next(&it);
        if (it.rem)
            rect = RECT{0, 0, it.data->width_in_pixels, it.data->height_in_pixels};
    }
    // xcb allocates an object even for a failed connection, so it too is released.
    xcb_disconnect(c);
    return rect;
}

} // namespace platform::x11
