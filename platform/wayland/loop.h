#pragma once

#include <chrono>
#include <functional>
#include <string>

// What the Wayland desktop asks of the toolkit's loop, which the runtime implements and hands to
// the connection; no call runs the loop.
namespace platform::wayland {

class Connection;

class Loop {
  public:
    virtual ~Loop() = default;

    // Reads the connection's events when its socket is readable, and flushes its requests each
    // time before the loop waits.
    virtual void Watch(Connection& connection) = 0;

    // Reads fd on the loop until its end, then closes it and hands over what came; whole is
    // false when the writer stopped without ending within the bound.
    virtual void ReadToEnd(int fd, std::function<void(std::string text, bool whole)> done) = 0;

    // Runs fn on the loop after the delay, outside whatever runs now.
    virtual void RunLater(std::chrono::milliseconds delay, std::function<void()> fn) = 0;
};

} // namespace platform::wayland
