#pragma once

#include <chrono>
#include <functional>

// What the Wayland desktop asks of the toolkit's loop; the one place platform/wayland uses Qt.
namespace platform::wayland {

class Connection;

// Reads the connection's events when its socket is readable, and flushes its requests each
// time before the loop waits. A QApplication exists.
void WatchOnToolkitLoop(Connection& connection);

// Runs fn on the loop after the delay, outside whatever runs now.
void RunLater(std::chrono::milliseconds delay, std::function<void()> fn);

} // namespace platform::wayland
