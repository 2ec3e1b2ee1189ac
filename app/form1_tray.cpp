/*
 * Turns the tray icon's mouse messages, which reach the form as a mouse move with the message
 * number in X, into pause, resume and exit.
 */
#include "app/form1.h"

#include "app/geometry.h"
#include "app/texts.h"
#include "tray/notifyicondata.h"

namespace app {
namespace {

constexpr bool kScaleIsPixels = true; // the form's inner scale

} // namespace

void Form1::Form_MouseMove(int, int, float X, float) {
    double x = kScaleIsPixels ? X : X / desktop_.TwipsPerPixelX();
    std::optional<std::int32_t> message = RoundHalfEven32(x);
    if (!message)
        return;
    switch (*message) {
    case tray::WM_LBUTTONUP:
        PauseOrResume();
        break;
    case tray::WM_RBUTTONUP:
        ExitCommand();
        break;
    default:
        break;
    }
}

void Form1::PauseOrResume() {
    // Timer2 alone tells running from paused. Timer1 is also off while the palette is out, so
    // pausing then switches it on here, and the branch below must switch it off again.
    Timer1.SetEnabled(!Timer1.Enabled());
    Timer2.SetEnabled(!Timer2.Enabled());
    RemoveTrayIcon();
    if (!Timer2.Enabled()) {
        AddTrayIcon(texts::kPausedTip, Picture2);
        Timer1.SetEnabled(false);
        Timer2.SetEnabled(false);
        Me.Hide();
    } else {
        AddTrayIcon(texts::kRunningTip, Picture1);
    }
}

void Form1::ExitCommand() {
    // A second exit while the notice is open is the same exit.
    if (exiting_)
        return;
    exiting_ = true;
    MsgBox(texts::kExitNotice, vbOKOnly, texts::kTitle);
    RemoveTrayIcon();
    Unload(0);
}

} // namespace app
