#pragma once

#include "platform/handle_types.h"

#include <cstddef>
#include <functional>

// What a desktop backend asks of the toolkit that owns the form's window, the event loop and
// the clipboard. The runtime implements it and the program hands it to the backend at start-up;
// no call runs the loop or a handler.
namespace platform {

class Toolkit {
  public:
    virtual ~Toolkit() = default;

    // From the loop, whenever fd can be read, until onReadable answers false.
    virtual void WatchReadable(int fd, std::function<bool()> onReadable) = 0;

    // A round trip on the toolkit's own connection to the display: every request it has made so
    // far has reached the server when it returns.
    virtual void RoundTrip() = 0;

    // The text clipboard, served by the toolkit; the server knows the new owner when it returns.
    virtual void TakeClipboard(const char16_t* text, std::size_t length) = 0;

    // Whether the window is one of the toolkit's own (the form's) and shown.
    virtual bool Shown(HWND window) = 0;
    // Shows one of its own windows (with show) and puts it above its siblings (with raise), on
    // its own connection; false for a window that is not its own.
    virtual bool ShowWindow(HWND window, bool show, bool raise) = 0;
};

} // namespace platform
