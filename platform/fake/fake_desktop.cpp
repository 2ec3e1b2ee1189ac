/*
 * Plays the desktop without touching a real one: answers come from public fields that a test sets,
 * and calls are logged as text with their arguments. SetForegroundWindow and SetClipboardText also
 * write back to those fields, so later queries see the change. The three screen measures only
 * return their values and leave no record.
 */
#include "platform/fake/fake_desktop.h"

#include <cstdio>

namespace platform {

void FakeDesktop::record(std::string what) {
    // Without a probe the state is empty. A probe must not call a recording method of this object,
    // or the two would call each other without end.
    calls.push_back({std::move(what), probe ? probe() : std::string()});
}

std::vector<std::string> FakeDesktop::names() const {
    std::vector<std::string> out;
    for (const Call& c : calls)
        out.push_back(c.what);
    return out;
}

HWND FakeDesktop::GetForegroundWindow() {
    record("GetForegroundWindow");
    return foreground;
}

BOOL FakeDesktop::SetForegroundWindow(HWND hWnd) {
    // Logged before the change, so the probe still sees the old foreground; a refused 0 is logged
    // as well.
    record("SetForegroundWindow(" + std::to_string(hWnd) + ")");
    if (hWnd == 0)
        return 0;
    foreground = hWnd;
    return 1;
}

int FakeDesktop::GetSystemMetrics(int nIndex) {
    record("GetSystemMetrics(" + std::to_string(nIndex) + ")");
    return nIndex == SM_CYCAPTION ? captionHeight : 0;
}

BOOL FakeDesktop::SystemParametersInfoA(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni) {
    record("SystemParametersInfoA(" + std::to_string(uiAction) + "," + std::to_string(uiParam) +
           "," + std::to_string(fWinIni) + ")");
    // Only the work area is scripted; other queries, or a null target, fail after being logged.
    if (uiAction != SPI_GETWORKAREA || !pvParam)
        return 0;
    *static_cast<RECT*>(pvParam) = workArea;
    return 1;
}

BOOL FakeDesktop::GetCursorPos(POINT* lpPoint) {
    record("GetCursorPos");
    *lpPoint = cursor;
    return 1;
}

void FakeDesktop::keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, std::uintptr_t dwExtraInfo) {
    record("keybd_event(" + std::to_string(bVk) + "," + std::to_string(bScan) + "," +
           std::to_string(dwFlags) + "," + std::to_string(dwExtraInfo) + ")");
}

BOOL FakeDesktop::SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                               UINT uFlags) {
    char flags[16];
    // In hexadecimal the combined flags stay readable: 0x1, 0x2 and 0x40 together give "0x43".
    std::snprintf(flags, sizeof flags, "0x%X", uFlags);
    record("SetWindowPos(" + std::to_string(hWnd) + "," + std::to_string(hWndInsertAfter) + "," +
           std::to_string(X) + "," + std::to_string(Y) + "," + std::to_string(cx) + "," +
           std::to_string(cy) + "," + flags + ")");
    return 1;
}

double FakeDesktop::TwipsPerPixelX() {
    return twipsPerPixelX;
}
double FakeDesktop::TwipsPerPixelY() {
    return twipsPerPixelY;
}
double FakeDesktop::ScreenWidthTwips() {
    return screenWidthTwips;
}

void FakeDesktop::SetClipboardText(const char16_t* text, std::size_t length) {
    // Stored before logging, so the probe can already see the new text. The record itself does not
    // contain it.
    clipboard.assign(text, length);
    record("SetClipboardText");
}

} // namespace platform
