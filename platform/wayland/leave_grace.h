#pragma once

#include <chrono>
#include <optional>

// Whether the pointer is on one of the palette's surfaces (the edge strips or the palette).
// The compositor reports leaving one surface and entering the next in separate reads, so a
// leave counts only once a short grace has passed with no enter.
namespace platform::wayland {

class PointerPresence {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kGrace{8};

    void Enter(const void* surface);
    void Leave(const void* surface, Clock::time_point now);
    bool Inside(Clock::time_point now) const;
    // When Inside turns false without another event, if it will.
    std::optional<Clock::time_point> GraceEnds() const;
    const void* Over() const { return over_; }

  private:
    const void* over_ = nullptr;
    std::optional<Clock::time_point> left_;
};

} // namespace platform::wayland
