#pragma once

#include "platform/desktop.h"

#include <memory>
#include <optional>
#include <string>

namespace platform::x11 {

// GNOME's Wayland session: over a native window the X server goes on reporting the pointer's
// last place over an X window. Our GNOME Shell extension (addons/gnome-shell) tells where the
// pointer is while it is near the right edge, and once more when it has gone left of there, as
// signals on the session bus; they are read here without waiting and without dispatching.
class ShellPointer {
  public:
    // Null without a session bus, or when it does not answer in time.
    static std::unique_ptr<ShellPointer> Connect();
    ~ShellPointer();
    ShellPointer(const ShellPointer&) = delete;
    ShellPointer& operator=(const ShellPointer&) = delete;

    // The last place the extension told, once it has told one.
    std::optional<POINT> Latest();

    // The shell answers, in time, that our extension is enabled.
    bool ExtensionEnabled();

  private:
    struct Bus;
    explicit ShellPointer(std::unique_ptr<Bus> bus);
    std::unique_ptr<Bus> bus_;
    std::string shellOwner_; // the shell's unique name on the bus; empty while it has none
    std::optional<POINT> latest_;
};

} // namespace platform::x11
