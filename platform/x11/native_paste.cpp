/*
 * Offers the entry to IBus, then to Fcitx5, stopping at the first that takes it or may have taken
 * it. An attempt is repeated only while no field is reported and the focus is still returning. If
 * neither takes the entry, their replies choose the line for stderr.
 */
#include "platform/x11/native_paste.h"

#include "platform/ime/commit.h"
#include "platform/x11/focus_timing.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace platform::x11 {

namespace {

// Asking whether a field has the focus commits nothing: it may be asked again.
ime::Commit CommitWhenFocused(ime::Commit (*commit)(std::string_view), const std::string& utf8,
                              bool focusReturning) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
        ime::Commit result = commit(utf8);
        // The clock is read after the attempt, so there is at least one, and with 20 ms sleeps
        // against a 200 ms bound at most eleven.
        if (result != ime::Commit::NoField || !focusReturning ||
            std::chrono::steady_clock::now() - start >= kFocusBound)
            return result;
        std::this_thread::sleep_for(kFocusRetry);
    }
}

} // namespace

void DeliverToNative(const std::string& utf8, bool focusReturning) {
    bool running = false;
    // Each method gets a bound of its own: two without a field can take 400 ms or more.
    for (auto commit : {ime::CommitThroughIBus, ime::CommitThroughFcitx5}) {
        switch (CommitWhenFocused(commit, utf8, focusReturning)) {
        case ime::Commit::Done:
            return;
        // Trying the next method here could enter the text twice.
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
