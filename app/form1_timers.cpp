#include "app/form1.h"

namespace app {

void Form1::Timer1_Timer() {
    platform::POINT p;
    rt_.desktop.GetCursorPos(&p);
    if (!InEdgeStrip(p)) {
        rt_.desktop.SetForegroundWindow(lngWindowHandleForeground);
        HideForm();
        return;
    }
    Timer1.SetEnabled(false);
    FollowScreen();
    show();
    SetTopMost(*this, 1);
}

void Form1::Timer2_Timer() {
    platform::POINT p;
    rt_.desktop.GetCursorPos(&p);
    platform::HWND foreground = rt_.desktop.GetForegroundWindow();
    // The palette is never its own paste target.
    if (foreground != hWnd_)
        lngWindowHandleForeground = foreground;
    if (!InEdgeStrip(p)) {
        Timer1.SetEnabled(true);
        HideForm();
    }
}

} // namespace app
