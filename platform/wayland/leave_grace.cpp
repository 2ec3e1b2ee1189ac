#include "platform/wayland/leave_grace.h"

namespace platform::wayland {

void PointerPresence::Enter(const void* surface) {
    over_ = surface;
    left_.reset();
}

void PointerPresence::Leave(const void* surface, Clock::time_point now) {
    // A leave of a surface other than the one last entered is a late report: the pointer is
    // already on the next one.
    if (surface != over_)
        return;
    over_ = nullptr;
    left_ = now;
}

bool PointerPresence::Inside(Clock::time_point now) const {
    return over_ || (left_ && now - *left_ < kGrace);
}

std::optional<PointerPresence::Clock::time_point> PointerPresence::GraceEnds() const {
    if (over_ || !left_)
        return std::nullopt;
    return *left_ + kGrace;
}

} // namespace platform::wayland
