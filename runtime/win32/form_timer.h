#pragma once

#include "runtime/form_runtime.h"

#include <windows.h>

namespace runtime::win32 {

// A timer of the form window: SetTimer with its own id; the window's WM_TIMER for that id
// comes to Tick.
class FormTimer : public Timer {
  public:
    FormTimer(::HWND window, UINT_PTR id) : window_(window), id_(id) {}
    ~FormTimer() override;

    bool Enabled() const override { return enabled_; }
    void SetEnabled(bool on) override;
    int Interval() const override { return interval_; }
    void SetInterval(int ms) override { interval_ = ms; }

    UINT_PTR Id() const { return id_; }
    void Tick();

  private:
    ::HWND window_;
    UINT_PTR id_;
    int interval_ = 0;
    bool enabled_ = false;
};

} // namespace runtime::win32
