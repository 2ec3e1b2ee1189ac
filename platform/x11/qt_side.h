#pragma once

#include <cstddef>

// What the X11 desktop asks of Qt, which owns the palette's window and the clipboard.
namespace platform::x11 {

// A round trip on Qt's own connection: every request Qt has made so far has reached the
// server when it returns. It runs no events and no handler.
void RoundTripQt();

// The text clipboard, served by Qt; the server knows the new owner when it returns.
void TakeClipboard(const char16_t* text, std::size_t length);

} // namespace platform::x11
