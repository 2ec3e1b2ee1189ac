#pragma once

#include "runtime/form_runtime.h"

#include <QTimer>

namespace runtime::wayland {

// A timer for a desktop that reports what changes: while on it ticks when the desktop says
// the pointer or the active window may have changed, and once at the end of a fresh period
// when switched on from off. Between reports a tick would find what the last one found, so
// none is made: the palette waits without waking.
class EventTimer : public Timer {
  public:
    EventTimer();
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool on) override;
    int Interval() const override { return interval_; }
    void SetInterval(int ms) override { interval_ = ms; }
    // A tick soon, if on; several before it runs make one.
    void Nudge();

  private:
    void Tick();

    int interval_ = 0;
    bool enabled_ = false;
    QTimer period_, soon_;
};

} // namespace runtime::wayland
