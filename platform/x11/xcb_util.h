#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace platform::x11 {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};

// Every reply and error libxcb hands out is ours to free.
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

inline xcb_atom_t InternAtom(xcb_connection_t* c, const char* name) {
    auto cookie =
        xcb_intern_atom(c, 0, static_cast<uint16_t>(std::char_traits<char>::length(name)), name);
    Reply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(c, cookie, nullptr));
    return r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The window a property of type WINDOW names; none when the property is absent or of another type.
inline std::optional<xcb_window_t> WindowValue(const xcb_get_property_reply_t* r) {
    if (!r || r->type != XCB_ATOM_WINDOW || xcb_get_property_value_length(r) < 4)
        return std::nullopt;
    xcb_window_t w;
    std::memcpy(&w, xcb_get_property_value(r), sizeof w);
    return w;
}

} // namespace platform::x11
