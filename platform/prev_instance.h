#pragma once

#include <string>

namespace platform {

class Toolkit; // platform/toolkit.h

// Whether an earlier copy runs for this user on this display. The first copy holds the claim
// until its process ends, however it ends.
struct InstanceCheck {
    enum State { First, Earlier, Failed } state = First;
    std::string cause; // why the claim could not be made, when Failed
};

// On X11 the claim is made on the server itself (a selection named for the user, see
// platform/x11/instance_selection.h), so that every name of the server and every environment
// agree, and the toolkit's loop refuses the requests for it; the lock below is a second guard
// behind it. On Windows, a named mutex.
InstanceCheck PrevInstance(const std::string& display, Toolkit* toolkit = nullptr);

// The lock (POSIX), in a folder only the user owns: $XDG_RUNTIME_DIR when it is such a folder,
// else the user's cache folder ($XDG_CACHE_HOME or ~/.cache)/mokorie, made with mode 0700. No
// other user can make the file first, or stop the program by making it. Its name follows the
// display's name, so it alone cannot tell that two names mean one server.
InstanceCheck PrevInstanceLock(const std::string& display);

} // namespace platform
