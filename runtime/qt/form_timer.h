#pragma once

#include "runtime/form_runtime.h"

#include <QSocketNotifier>
#include <QTimer>

#include <memory>

namespace runtime::qt {

// The runtime's timer: a plain enabled switch over a QTimer, or over a kernel timer for short
// periods; it raises its Timer event at each period while on.
class FormTimer : public Timer {
  public:
    FormTimer();
    ~FormTimer() override;
    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool on) override;
    int Interval() const override { return interval_; }
    void SetInterval(int ms) override;
    int RemainingTime() const;

  private:
    void Tick();

    int interval_ = 0;
    bool enabled_ = false;
    QTimer timer_;
    // Periods of a few milliseconds run on a kernel timer that keeps its own schedule: the
    // event loop's waits, rounded to whole milliseconds, would stretch them.
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace runtime::qt
