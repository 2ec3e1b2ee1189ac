#pragma once

#include <cstddef>

namespace platform::win32 {

// The clipboard as CF_UNICODETEXT. It owns a message-only window to open the clipboard with:
// opened without an owner, SetClipboardData fails.
class Clipboard {
  public:
    Clipboard();
    ~Clipboard();
    Clipboard(const Clipboard&) = delete;
    Clipboard& operator=(const Clipboard&) = delete;

    // True when the text is on the clipboard.
    bool SetText(const char16_t* text, std::size_t length);

  private:
    void* owner_ = nullptr; // HWND
};

} // namespace platform::win32
