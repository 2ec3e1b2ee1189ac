#pragma once

#include "platform/toolkit.h"

// What the X11 desktop asks of Qt, which owns the palette's window, the loop and the clipboard.
namespace runtime::qt {

class QtToolkit final : public platform::Toolkit {
  public:
    void WatchReadable(int fd, std::function<bool()> onReadable) override;
    void RoundTrip() override;
    void TakeClipboard(const char16_t* text, std::size_t length) override;
    bool Shown(platform::HWND window) override;
    bool ShowWindow(platform::HWND window, bool show, bool raise) override;
};

} // namespace runtime::qt
