#pragma once

#include "platform/desktop.h"
#include "platform/wayland/loop.h"
#include "runtime/form_runtime.h"

#include <memory>

namespace runtime::wayland {

struct Started {
    std::unique_ptr<platform::wayland::Loop> loop; // first made, last gone
    std::unique_ptr<platform::Desktop> desktop;
    std::unique_ptr<FormRuntime> runtime;
};

// In a Wayland session (WAYLAND_DISPLAY set), says on stderr which way the palette runs and
// why, and for Wayland makes its desktop and runtime on one connection; false where X11 is
// to be used.
bool StartOnWayland(int& argc, char** argv, Started& started);

} // namespace runtime::wayland
