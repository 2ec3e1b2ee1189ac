/*
 * Declares the Desktop that runs on Windows itself, with a cache of screen measures and a
 * clipboard owner window as its only state.
 */
#pragma once

#include "platform/desktop.h"
#include "platform/win32/clipboard.h"
#include "platform/win32/screen_measures.h"

namespace platform::win32 {

// The desktop operations as the real Windows functions, called as given.
class Win32Desktop : public Desktop {
  public:
    // The queries are kept by reference and must outlive the desktop; the default is a static
    // object, and another can be given in its place.
    explicit Win32Desktop(ScreenQueries& screen = WindowsScreen()) : screen_(screen) {}

    HWND GetForegroundWindow() override;
    BOOL SetForegroundWindow(HWND hWnd) override;
    int GetSystemMetrics(int nIndex) override;
    BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, void* pvParam, UINT fWinIni) override;
    BOOL GetCursorPos(POINT* lpPoint) override;
    void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, std::uintptr_t dwExtraInfo) override;
    BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                      UINT uFlags) override;

    double TwipsPerPixelX() override;
    double TwipsPerPixelY() override;
    double ScreenWidthTwips() override;

    void SetClipboardText(const char16_t* text, std::size_t length) override;

  private:
    ScreenMeasures screen_;
    // Its window is created with the desktop, and Windows lets only the creating thread destroy
    // it: build and destroy the desktop on one thread.
    Clipboard clipboard_;
};

} // namespace platform::win32
