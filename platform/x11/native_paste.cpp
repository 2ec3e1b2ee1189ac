#include "platform/x11/native_paste.h"

#include "platform/ime/commit.h"

#include <cstdio>

namespace platform::x11 {

void DeliverToNative(const std::string& utf8) {
    bool running = false;
    for (auto commit : {ime::CommitThroughIBus, ime::CommitThroughFcitx5}) {
        switch (commit(utf8)) {
        case ime::Commit::Done:
            return;
        case ime::Commit::Uncertain:
            std::fprintf(stderr, "mokorie: the input method did not answer in time; the entry "
                                 "may still arrive, and stays on the clipboard\n");
            return;
        case ime::Commit::NoField:
            running = true;
            break;
        case ime::Commit::Unavailable:
            break;
        }
    }
    // No key of ours reaches a native window, and none is sent anywhere else.
    if (running)
        std::fprintf(stderr, "mokorie: no text field has the input method's focus; nothing is "
                             "typed, the entry stays on the clipboard\n");
    else
        std::fprintf(stderr,
                     "mokorie: the input method takes no text from us here (IBus not running, or "
                     "its emoji extension holds the name we commit under); nothing is typed, the "
                     "entry stays on the clipboard\n");
}

} // namespace platform::x11
