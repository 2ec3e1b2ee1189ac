/*
 * Passes the Desktop operations on to the Windows functions of the same names. Window handles are
 * narrowed to the seam's 32 bits on the way out and widened on the way in. The measures come from
 * the ScreenMeasures cache and the text goes to the Clipboard, so those two hold the state.
 */
#include "platform/win32/win32_desktop.h"

#include "platform/win32/handles.h"

#include <cstdint>

#include <windows.h>

// windows.h names the W function CreateDesktop; the seam's factory keeps its own name.
#undef CreateDesktop

namespace platform::win32 {
namespace {

::HWND real(HWND h) {
    // Sign extension matters here: the seam's -1 widens to a pointer of all ones, which is
    // HWND_TOPMOST.
    return FromSeam<::HWND>(h);
}

} // namespace

HWND Win32Desktop::GetForegroundWindow() {
    return ToSeam(::GetForegroundWindow());
}

BOOL Win32Desktop::SetForegroundWindow(HWND hWnd) {
    return ::SetForegroundWindow(real(hWnd));
}

int Win32Desktop::GetSystemMetrics(int nIndex) {
    return ::GetSystemMetrics(nIndex);
}

BOOL Win32Desktop::SystemParametersInfoA(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni) {
    // pvParam goes through untouched, so for SPI_GETWORKAREA Windows writes its own RECT straight
    // into the seam's.
    static_assert(sizeof(platform::RECT) == sizeof(::RECT));
    return ::SystemParametersInfoA(uiAction, uiParam, pvParam, fWinIni);
}

BOOL Win32Desktop::GetCursorPos(POINT* lpPoint) {
    ::POINT p{};
    // Read into Windows' own POINT and copied by field; with a null lpPoint nothing is written,
    // and the call's result is still returned.
    BOOL ok = ::GetCursorPos(&p);
    if (ok && lpPoint)
        *lpPoint = {p.x, p.y};
    return ok;
}

void Win32Desktop::keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, std::uintptr_t dwExtraInfo) {
    ::keybd_event(bVk, bScan, dwFlags, static_cast<ULONG_PTR>(dwExtraInfo));
}

BOOL Win32Desktop::SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                                UINT uFlags) {
    return ::SetWindowPos(real(hWnd), real(hWndInsertAfter), X, Y, cx, cy, uFlags);
}

double Win32Desktop::TwipsPerPixelX() {
    return screen_.TwipsPerPixelX();
}

double Win32Desktop::TwipsPerPixelY() {
    return screen_.TwipsPerPixelY();
}

double Win32Desktop::ScreenWidthTwips() {
    return screen_.ScreenWidthTwips();
}

void Win32Desktop::SetClipboardText(const char16_t* text, std::size_t length) {
    // length counts UTF-16 units without a closing NUL, which SetText adds.
    clipboard_.SetText(text, length);
}

} // namespace platform::win32

namespace platform {

std::unique_ptr<Desktop> CreateDesktop(Toolkit*) {
    return std::make_unique<win32::Win32Desktop>();
}

} // namespace platform
