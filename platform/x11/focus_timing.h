#pragma once

#include <chrono>

namespace platform::x11 {

// Handing the focus back: poll it this often, ask the window manager again (and set the focus
// ourselves) at each retry interval, take a focus as settled when it is still there after the
// settling time, and give up after the bound. The paste waits for the focus as long, and then
// sends nothing.
inline constexpr std::chrono::milliseconds kFocusPoll{2};
inline constexpr std::chrono::milliseconds kFocusRetry{20};
inline constexpr std::chrono::milliseconds kFocusBound{200};
inline constexpr std::chrono::milliseconds kFocusSettle{15};

} // namespace platform::x11
