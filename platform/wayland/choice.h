#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Whether the palette runs as a Wayland client or through XWayland, from what the compositor
// offers. Decided once at start-up.
namespace platform::wayland {

// The globals that matter, as the registry announced them; 0 is not offered.
struct Offered {
    std::uint32_t layerShell = 0;
    std::uint32_t virtualKeyboard = 0;
    std::uint32_t fakeInput = 0; // KWin's
    std::uint32_t dataControl = 0;
    std::uint32_t foreignToplevel = 0;
    std::uint32_t seat = 0;
    std::uint32_t shm = 0;
    std::uint32_t compositor = 0;

    // Counts an announced global by its interface name.
    void Note(std::string_view interfaceName, std::uint32_t version);
};

enum class Session { Wayland, X11 };

struct Choice {
    Session session = Session::X11;
    std::string why; // one line for stderr
};

// waylandDisplay is $WAYLAND_DISPLAY (null or empty when unset); connected tells whether the
// compositor answered, offered what its registry listed; toolkitReady whether the toolkit can put
// the message boxes on that compositor.
Choice Choose(const char* waylandDisplay, bool connected, const Offered& offered,
              bool toolkitReady);

} // namespace platform::wayland
