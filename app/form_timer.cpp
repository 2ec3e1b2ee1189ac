#include "app/form_timer.h"

namespace app {

FormTimer::FormTimer(int intervalMs, std::function<void()> onTimer) {
    timer_.setInterval(intervalMs);
    // Coarse timers would stretch the 1 ms period to several.
    timer_.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer_, &QTimer::timeout, std::move(onTimer));
}

void FormTimer::SetEnabled(bool on) {
    if (on == timer_.isActive()) return; // QTimer::start would restart the period
    if (on)
        timer_.start();
    else
        timer_.stop();
}

} // namespace app
