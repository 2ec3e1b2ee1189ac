#include "platform/win32/clipboard.h"

#include <cstring>

#include <windows.h>

namespace platform::win32 {
namespace {

// Another program may hold the clipboard for a moment; a few short tries, then give up.
constexpr int kOpenTries = 5;
constexpr DWORD kOpenRetryMs = 10;

bool openClipboard(::HWND owner) {
    for (int i = 0; i < kOpenTries; ++i) {
        if (OpenClipboard(owner))
            return true;
        Sleep(kOpenRetryMs);
    }
    return false;
}

} // namespace

Clipboard::Clipboard() {
    owner_ = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
}

Clipboard::~Clipboard() {
    if (owner_)
        DestroyWindow(static_cast<::HWND>(owner_));
}

bool Clipboard::SetText(const char16_t* text, std::size_t length) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (length + 1) * sizeof(wchar_t));
    if (!memory)
        return false;
    if (void* p = GlobalLock(memory)) {
        if (length)
            std::memcpy(p, text, length * sizeof(wchar_t));
        static_cast<wchar_t*>(p)[length] = L'\0';
        GlobalUnlock(memory);
    }
    if (!openClipboard(static_cast<::HWND>(owner_))) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // The clipboard owns the memory once it has taken it.
    bool taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    if (!taken)
        GlobalFree(memory);
    return taken;
}

} // namespace platform::win32
