/*
 * Looks for another output that starts exactly where this one ends and shares a row.
 */
#include "platform/wayland/edge.h"

namespace platform::wayland {

bool AtRightEdge(const Place& o, const std::vector<Place>& others) {
    // Rows are half-open: beside a 1920x1080 output at 0,0, one at 1920,1079 continues the edge,
    // but one at 1920,1080 only meets its corner.
    for (const Place& p : others)
        if (p.x == o.x + o.width && p.y < o.y + o.height && o.y < p.y + p.height)
            return false;
    return true;
}

} // namespace platform::wayland
