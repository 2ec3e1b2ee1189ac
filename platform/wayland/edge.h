#pragma once

#include <vector>

namespace platform::wayland {

// An output's place on the desktop, in logical pixels.
struct Place {
    int x = 0, y = 0, width = 0, height = 0;
};

// Whether the output's right edge is the desktop's: no other output continues it to the right
// beside any of its rows. Only there a strip shows the palette; elsewhere crossing to the next
// output would.
bool AtRightEdge(const Place& output, const std::vector<Place>& others);

} // namespace platform::wayland
