#include "platform/ime/commit.h"

namespace platform::ime {

// Placeholder until the IBus route lands.
Commit CommitThroughIBus(std::string_view) {
    return Commit::Unavailable;
}

} // namespace platform::ime
