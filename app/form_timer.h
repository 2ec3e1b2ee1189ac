#pragma once

#include <QSocketNotifier>
#include <QTimer>

#include <functional>
#include <memory>

namespace app {

// A timer with a plain enabled switch: switching on a running timer keeps its period going,
// switching it on from off starts a fresh period, switching it off stops its ticks at once.
class FormTimer {
  public:
    FormTimer(int intervalMs, std::function<void()> onTimer);
    ~FormTimer();
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    int Interval() const { return interval_; }
    int RemainingTime() const;

  private:
    int interval_;
    bool enabled_ = false;
    std::function<void()> onTimer_;
    QTimer timer_;
    // Periods of a few milliseconds run on a kernel timer that keeps its own schedule: the
    // event loop's waits, rounded to whole milliseconds, would stretch them.
    int fd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
};

} // namespace app
