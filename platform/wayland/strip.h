#pragma once

#include <map>
#include <memory>

namespace platform::wayland {

class Connection;
struct Output;
class StripSurface;

// A surface one pixel wide along the right edge of each output, above everything and
// transparent: the pointer's arrival at the edge is its enter. No program sees the pointer
// outside its own surfaces on Wayland, and a wider band would take the clicks meant for the
// windows under it.
class EdgeStrips {
  public:
    explicit EdgeStrips(Connection& connection);
    ~EdgeStrips();

    // Makes a strip for each output that has none, and drops those of outputs that went.
    void Follow();

  private:
    Connection& c_;
    std::map<Output*, std::unique_ptr<StripSurface>> strips_;
};

} // namespace platform::wayland
