#pragma once

#include "platform/desktop.h"

#include <algorithm>
#include <vector>

namespace platform::x11 {

// The work area on the monitor that holds the desktop's right edge: the palette stands there,
// within that monitor's share of the work area. The right-most monitor wins; of two that end
// at the same edge, the first listed. Without monitors, or when they do not meet the work
// area, the work area stands as it is.
inline RECT OnRightMonitor(const RECT& workArea, const std::vector<RECT>& monitors) {
    const RECT* right = nullptr;
    for (const RECT& m : monitors)
        if (m.right > m.left && m.bottom > m.top && (!right || m.right > right->right))
            right = &m;
    if (!right)
        return workArea;
    RECT r{std::max(workArea.left, right->left), std::max(workArea.top, right->top),
           std::min(workArea.right, right->right), std::min(workArea.bottom, right->bottom)};
    if (r.right <= r.left || r.bottom <= r.top)
        return workArea;
    return r;
}

} // namespace platform::x11
