/*
 * Shows the palette when the pointer enters the edge strip: Timer1 opens it and stops itself, and
 * Timer2 re-arms Timer1 once the pointer leaves.
 */
#include "app/form1.h"

namespace app {

void Form1::Timer1_Timer() {
    platform::POINT p;
    desktop_.GetCursorPos(&p);
    if (!InEdgeStrip(p)) {
        desktop_.SetForegroundWindow(lngWindowHandleForeground);
        Me.Hide();
        return;
    }
    Timer1.SetEnabled(false);
    // Runs before Show, so that the palette appears at the current screen edge.
    FollowScreen();
    Me.Show();
    SetTopMost(Me, 1);
}

void Form1::Timer2_Timer() {
    platform::POINT p;
    desktop_.GetCursorPos(&p);
    platform::HWND foreground = desktop_.GetForegroundWindow();
    // The palette is never its own paste target.
    if (foreground != Me.hWnd())
        lngWindowHandleForeground = foreground;
    if (!InEdgeStrip(p)) {
        Timer1.SetEnabled(true);
        Me.Hide();
    }
}

} // namespace app
