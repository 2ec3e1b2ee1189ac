#pragma once

#include <string>

namespace platform {

// Whether an earlier copy runs for this user on this display. The first copy holds the claim
// until its process ends, however it ends.
struct InstanceCheck {
    enum State { First, Earlier, Failed } state = First;
    std::string cause; // why the claim could not be made, when Failed
};

// The claim is a lock in a folder only the user owns: $XDG_RUNTIME_DIR when it is such a
// folder, else the user's cache folder ($XDG_CACHE_HOME or ~/.cache)/mokorie, made with mode
// 0700. No other user can make the file first, or stop the program by making it.
InstanceCheck PrevInstance(const std::string& display);

} // namespace platform
