/*
 * Two single-shot timers lead to one Tick: period_ runs once after each switch from off to on,
 * soon_ on the loop's next pass after a nudge.
 */
#include "runtime/wayland/event_timer.h"

namespace runtime::wayland {

EventTimer::EventTimer() {
    for (QTimer* t : {&period_, &soon_}) {
        t->setSingleShot(true);
        t->setTimerType(Qt::PreciseTimer);
        QObject::connect(t, &QTimer::timeout, [this] { Tick(); });
    }
}

void EventTimer::SetEnabled(bool on) {
    if (on == enabled_)
        return; // on already: its period runs on
    enabled_ = on;
    if (on) {
        period_.start(interval_);
    } else {
        period_.stop();
        // Left pending, a nudge would still tick after a quick off and on.
        soon_.stop();
    }
}

void EventTimer::Nudge() {
    if (enabled_ && !soon_.isActive())
        soon_.start(0);
}

void EventTimer::Tick() {
    if (enabled_ && Timer_)
        Timer_();
}

} // namespace runtime::wayland
