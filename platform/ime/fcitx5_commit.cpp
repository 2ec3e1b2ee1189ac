#include "platform/ime/commit.h"

namespace platform::ime {

// Placeholder until the fcitx5 route lands.
Commit CommitThroughFcitx5(std::string_view) {
    return Commit::Unavailable;
}

} // namespace platform::ime
