#include "platform/x11/clipboard_owner.h"

namespace platform::x11 {

std::unique_ptr<ClipboardOwner> ClipboardOwner::Start() {
    return nullptr;
}

} // namespace platform::x11
