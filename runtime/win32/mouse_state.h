#pragma once

#include "runtime/form_runtime.h"

#include <windows.h>

// The mouse messages' key state as the form's events carry it.
namespace runtime::win32 {

inline int ButtonsOf(WPARAM wParam) {
    return (wParam & MK_LBUTTON ? vbLeftButton : 0) | (wParam & MK_RBUTTON ? vbRightButton : 0) |
           (wParam & MK_MBUTTON ? vbMiddleButton : 0);
}

inline int ShiftOf(WPARAM wParam) {
    return (wParam & MK_SHIFT ? vbShiftMask : 0) | (wParam & MK_CONTROL ? vbCtrlMask : 0) |
           (GetKeyState(VK_MENU) < 0 ? vbAltMask : 0);
}

} // namespace runtime::win32
