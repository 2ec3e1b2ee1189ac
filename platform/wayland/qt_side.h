#pragma once

#include <chrono>
#include <functional>
#include <string>

// What the Wayland desktop asks of the toolkit's loop; the one place platform/wayland uses Qt.
namespace platform::wayland {

class Connection;

// Reads the connection's events when its socket is readable, and flushes its requests each
// time before the loop waits. A QApplication exists.
void WatchOnToolkitLoop(Connection& connection);

// Reads fd on the loop until its end, then closes it and hands over what came; whole is false
// when the writer stopped without ending within the bound.
void ReadToEnd(int fd, const std::function<void(std::string text, bool whole)>& done);

// Runs fn on the loop after the delay, outside whatever runs now.
void RunLater(std::chrono::milliseconds delay, std::function<void()> fn);

} // namespace platform::wayland
