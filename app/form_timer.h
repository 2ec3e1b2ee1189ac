#pragma once

#include <QTimer>

#include <functional>

namespace app {

// A timer with a plain enabled switch: switching on a running timer keeps its period going,
// switching it on from off starts a fresh period, switching it off stops its ticks at once.
class FormTimer {
  public:
    FormTimer(int intervalMs, std::function<void()> onTimer);
    bool Enabled() const { return timer_.isActive(); }
    void SetEnabled(bool on);
    int Interval() const { return timer_.interval(); }
    int RemainingTime() const { return timer_.remainingTime(); }

  private:
    QTimer timer_;
};

} // namespace app
