#include "platform/desktop.h"

#include "platform/x11/x11_desktop.h"

namespace platform {

std::unique_ptr<Desktop> CreateDesktop() {
    return x11::Connect();
}

} // namespace platform
