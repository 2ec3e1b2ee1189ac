#include "runtime/win32/form_timer.h"

namespace runtime::win32 {

FormTimer::~FormTimer() {
    if (enabled_)
        KillTimer(window_, id_);
}

void FormTimer::SetEnabled(bool on) {
    // SetTimer on a running id would begin a new period.
    if (on == enabled_)
        return;
    enabled_ = on;
    if (on)
        SetTimer(window_, id_, static_cast<UINT>(interval_ > 0 ? interval_ : USER_TIMER_MINIMUM),
                 nullptr);
    else
        KillTimer(window_, id_);
}

void FormTimer::Tick() {
    // A WM_TIMER taken from the queue before the timer was switched off is not a tick.
    if (enabled_ && Timer_)
        Timer_();
}

} // namespace runtime::win32
