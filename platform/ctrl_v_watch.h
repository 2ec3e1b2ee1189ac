#pragma once

#include "platform/desktop.h"

namespace platform {

// The palette sends Ctrl down, V down, V up, Ctrl up. A desktop pastes as Ctrl goes up, so that
// a route other than keys can stand in for the whole chord; anything else between starts over.
class CtrlVWatch {
  public:
    // True when this key completes the chord.
    bool Key(BYTE vk, DWORD flags) {
        const bool release = flags & KEYEVENTF_KEYUP;
        if (vk == VK_CONTROL && !release) {
            control_ = true;
            v_ = false;
        } else if (vk == VK_V && !release && control_) {
            v_ = true;
        } else if (vk == VK_CONTROL && release) {
            const bool paste = control_ && v_;
            Reset();
            return paste;
        }
        return false;
    }
    void Reset() { control_ = v_ = false; }

  private:
    bool control_ = false, v_ = false;
};

} // namespace platform
