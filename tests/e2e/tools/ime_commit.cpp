// ime_commit fcitx5|ibus TEXT: commits TEXT through that input method's route, as a paste does,
// and prints what the route answered.
#include "platform/ime/commit.h"

#include <cstdio>
#include <cstring>

using platform::ime::Commit;

static const char* nameOf(Commit c) {
    switch (c) {
    case Commit::Done:
        return "done";
    case Commit::NoField:
        return "nofield";
    case Commit::Unavailable:
        return "unavailable";
    case Commit::Uncertain:
        return "uncertain";
    }
    return "?";
}

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "fcitx5") != 0 && std::strcmp(argv[1], "ibus") != 0)) {
        std::fprintf(stderr, "usage: ime_commit fcitx5|ibus TEXT\n");
        return 2;
    }
    const Commit c = std::strcmp(argv[1], "fcitx5") == 0
                         ? platform::ime::CommitThroughFcitx5(argv[2])
                         : platform::ime::CommitThroughIBus(argv[2]);
    std::printf("%s\n", nameOf(c));
    return 0;
}
