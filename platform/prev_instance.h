#pragma once

#include <string>

namespace platform {

// Whether an earlier copy runs for this user on this display. The first copy holds the claim
// until its process ends, however it ends.
bool PrevInstance(const std::string& display);

} // namespace platform
