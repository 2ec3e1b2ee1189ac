#pragma once

#include "platform/handle_types.h"

#include <cstdint>
#include <memory>

// The desktop operations the palette calls, under the Windows names and argument orders it
// was designed around. Each backend (x11/, win32/, fake/) implements them, and the program's
// backend folder makes its own; results are never required.
namespace platform {

struct RECT {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const RECT&) const = default;
};
struct POINT {
    std::int32_t x = 0, y = 0;
};

inline constexpr int SM_CYCAPTION = 4;
inline constexpr UINT SPI_GETWORKAREA = 48;
inline constexpr BYTE VK_CONTROL = 0x11;
inline constexpr BYTE VK_V = 86; // the character code of "V"
inline constexpr DWORD KEYEVENTF_KEYUP = 2;
inline constexpr HWND HWND_TOPMOST = -1;
inline constexpr HWND HWND_NOTOPMOST = -2;
inline constexpr UINT SWP_NOSIZE = 0x1;
inline constexpr UINT SWP_NOMOVE = 0x2;
inline constexpr UINT SWP_SHOWWINDOW = 0x40;

class Desktop {
  public:
    virtual ~Desktop() = default;

    virtual HWND GetForegroundWindow() = 0;
    virtual BOOL SetForegroundWindow(HWND hWnd) = 0;
    virtual int GetSystemMetrics(int nIndex) = 0;
    virtual BOOL SystemParametersInfoA(UINT uiAction, UINT uiParam, void* pvParam,
                                       UINT fWinIni) = 0;
    virtual BOOL GetCursorPos(POINT* lpPoint) = 0;
    virtual void keybd_event(BYTE bVk, BYTE bScan, DWORD dwFlags, std::uintptr_t dwExtraInfo) = 0;
    virtual BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int X, int Y, int cx, int cy,
                              UINT uFlags) = 0;

    // Screen measures: 1440 / the screen's logical dots per inch, and the width in twips.
    virtual double TwipsPerPixelX() = 0;
    virtual double TwipsPerPixelY() = 0;
    virtual double ScreenWidthTwips() = 0;

    // The text clipboard, served to every toolkit that asks.
    virtual void SetClipboardText(const char16_t* text, std::size_t length) = 0;
};

class Toolkit; // platform/toolkit.h

// The backend for the display the program runs on; null when there is none. A backend that works
// beside a toolkit (X11's, beside the one that owns the palette's window) needs it given.
std::unique_ptr<Desktop> CreateDesktop(Toolkit* toolkit = nullptr);

} // namespace platform
