#include "platform/x11/edge_window.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace platform::x11 {
namespace {

constexpr int kEdgeWidth = 1; // the pointer stops at the last column
constexpr char kName[] = "mokorie edge";

// A visual with an alpha channel makes the column invisible; without one it is black.
xcb_visualtype_t* ArgbVisual(const xcb_screen_t& screen) {
    for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d)) {
        if (d.data->depth != 32)
            continue;
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR)
                return v.data;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<EdgeWindow> EdgeWindow::Create(xcb_connection_t* c, const xcb_screen_t& screen) {
    xcb_window_t w = xcb_generate_id(c);
    uint8_t depth = XCB_COPY_FROM_PARENT;
    xcb_visualid_t visual = screen.root_visual;
    uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_BORDER_PIXEL | XCB_CW_OVERRIDE_REDIRECT;
    uint32_t values[4] = {screen.black_pixel, 0, 1, 0};
    if (xcb_visualtype_t* argb = ArgbVisual(screen)) {
        xcb_colormap_t map = xcb_generate_id(c);
        xcb_create_colormap(c, XCB_COLORMAP_ALLOC_NONE, map, screen.root, argb->visual_id);
        depth = 32;
        visual = argb->visual_id;
        mask |= XCB_CW_COLORMAP;
        values[0] = 0; // transparent
        values[3] = map;
    }
    // Like the palette, a window no window manager handles: it takes no focus, and stands above
    // every managed window, fullscreen ones included.
    xcb_void_cookie_t made = xcb_create_window_checked(
        c, depth, w, screen.root, static_cast<int16_t>(screen.width_in_pixels - kEdgeWidth), 0,
        kEdgeWidth, screen.height_in_pixels, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual, mask,
        values);
    if (xcb_generic_error_t* e = xcb_request_check(c, made)) {
        std::free(e);
        return nullptr;
    }
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof kName - 1, kName);
    std::unique_ptr<EdgeWindow> edge(new EdgeWindow(c, w));
    edge->width_ = screen.width_in_pixels;
    edge->height_ = screen.height_in_pixels;
    xcb_map_window(c, w);
    xcb_flush(c);
    return edge;
}

EdgeWindow::~EdgeWindow() {
    xcb_destroy_window(c_, w_);
    xcb_flush(c_);
}

void EdgeWindow::Follow(int width, int height) {
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    const uint32_t values[] = {static_cast<uint32_t>(width - kEdgeWidth), 0, kEdgeWidth,
                               static_cast<uint32_t>(height), XCB_STACK_MODE_ABOVE};
    xcb_configure_window(c_, w_,
                         XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y | XCB_CONFIG_WINDOW_WIDTH |
                             XCB_CONFIG_WINDOW_HEIGHT | XCB_CONFIG_WINDOW_STACK_MODE,
                         values);
    xcb_flush(c_);
}

// Over a native window the server keeps the pointer's last place, and a window of ours mapped
// or uncovered there takes it as if the pointer had come back (a false arrival). The pointer
// reaches the edge column only through this window, and the palette is left only by moving left,
// so kept above the palette this window stands at every last place the server can keep.
void EdgeWindow::Raise() {
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c_, w_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    xcb_flush(c_);
}

// The server takes the pointer off every X window (the sprite goes to the root, with a
// LeaveNotify to the window it was in) when the compositor moves it to a native window.
POINT EdgeWindow::Seen(POINT queried, xcb_window_t child) {
    if (child == XCB_NONE)
        return POINT{-1, queried.y};
    return queried;
}

bool InGnomeWaylandSession() {
    const char* type = std::getenv("XDG_SESSION_TYPE");
    const char* desktops = std::getenv("XDG_CURRENT_DESKTOP");
    if (!type || std::string_view(type) != "wayland" || !desktops)
        return false;
    std::string_view rest(desktops);
    while (!rest.empty()) {
        std::size_t colon = rest.find(':');
        if (rest.substr(0, colon) == "GNOME")
            return true;
        if (colon == std::string_view::npos)
            break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

} // namespace platform::x11
