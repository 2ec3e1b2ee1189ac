#pragma once

#include "platform/desktop.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

// Records every call in order and answers from scripted values. A probe, when set, adds a
// snapshot of the caller's state to each record, so a test can see what held at each call.
class FakeDesktop : public Desktop {
  public:
    struct Call {
        std::string what;  // e.g. "SetWindowPos(42,-1,0,0,0,0,0x43)"
        std::string state; // the probe's answer at the time of the call
    };

    // Scripted values.
    POINT cursor{0, 0};
    HWND foreground = 0;
    RECT workArea{0, 0, 1280, 800};
    int captionHeight = 18;
    double twipsPerPixelX = 15;
    double twipsPerPixelY = 15;
    double screenWidthTwips = 1280 * 15;
    std::u16string clipboard;

    std::function<std::string()> probe;
    std::vector<Call> calls;

    std::vector<std::string> names() const; // the calls without their state
    void clear() { calls.clear(); }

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
    void record(std::string what);
};

} // namespace platform
