#include "platform/desktop.h"

#include "platform/x11/x11_desktop.h"

namespace platform {

std::unique_ptr<Desktop> CreateDesktop(Toolkit* toolkit) {
    // The palette's window, the loop and the clipboard are the toolkit's.
    if (!toolkit)
        return nullptr;
    return x11::Connect(*toolkit);
}

} // namespace platform
