#pragma once

#include <cstdint>
#include <memory>

namespace platform::x11 {

// The XEmbed system tray of the default screen (the owner of _NET_SYSTEM_TRAY_S<n>), on a
// connection of its own: which window manages it, and a request to dock a window there. Each
// call is a round trip or two and runs no events.
class TrayDock {
  public:
    // Null when the display ($DISPLAY) cannot be opened.
    static std::unique_ptr<TrayDock> Open();
    ~TrayDock();

    // The tray's manager window; 0 while no tray runs.
    std::uint32_t Manager();
    // Asks the manager to embed the window. False when the window is not on the server yet
    // (the requests that make it have not reached it) or the manager has gone meanwhile.
    bool RequestDock(std::uint32_t manager, std::uint32_t window);
    // Whether a tray holds the window: its parent is no longer the root.
    bool Embedded(std::uint32_t window);
    // Writes the window's XEmbed flags again as mapped (their value as the toolkit sets them),
    // which a tray reads as the window's request to be shown.
    void SayMapped(std::uint32_t window);

  private:
    struct Impl;
    explicit TrayDock(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace platform::x11
