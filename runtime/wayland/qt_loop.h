#pragma once

#include "platform/wayland/loop.h"

namespace runtime::wayland {

// The Wayland connection on Qt's event loop. A QApplication exists.
class QtLoop final : public platform::wayland::Loop {
  public:
    void Watch(platform::wayland::Connection& connection) override;
    void ReadToEnd(int fd, std::function<void(std::string text, bool whole)> done) override;
    void RunLater(std::chrono::milliseconds delay, std::function<void()> fn) override;
};

} // namespace runtime::wayland
