#include "platform/x11/paste.h"

#include "platform/ime/commit.h"
#include "platform/x11/focus_timing.h"

#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>
#include <xcb/xtest.h>

namespace platform::x11 {
namespace {

using Clock = std::chrono::steady_clock;

void Say(const char* what) {
    std::fprintf(stderr, "mokorie: %s; nothing is typed, the entry stays on the clipboard\n", what);
}

} // namespace

Chord Paster::ChordOf(xcb_window_t w) {
    if (w == XCB_NONE)
        return Chord::CtrlV;
    xcb_connection_t* c = s_.connection();
    auto cookie = xcb_get_property(c, 0, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 64);
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c, cookie, nullptr));
    if (!r || r->format != 8)
        return Chord::CtrlV;
    std::string_view v(static_cast<const char*>(xcb_get_property_value(r.get())),
                       static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
    std::size_t end = v.find('\0');
    std::string_view instance = v.substr(0, end);
    std::string_view windowClass =
        end == std::string_view::npos ? std::string_view{} : v.substr(end + 1);
    windowClass = windowClass.substr(0, windowClass.find('\0'));
    return ChordFor(instance, windowClass);
}

bool Paster::WaitForFocus(xcb_window_t target) {
    for (auto start = Clock::now();;) {
        if (s_.focusWithin(target))
            return true;
        if (Clock::now() - start >= kFocusBound)
            return false;
        std::this_thread::sleep_for(kFocusPoll);
    }
}

void Paster::Deliver(xcb_window_t target, const std::string& utf8, Chord chord) {
    if (target == XCB_NONE) {
        Say("no window was in front to paste into");
        return;
    }
    if (!WaitForFocus(target)) {
        Say("the window to paste into did not get the focus");
        return;
    }
    // The focused field's input method first: it keeps text the user has not converted yet,
    // and no key of ours can be taken for a command of its own.
    for (auto commit : {ime::CommitThroughIBus, ime::CommitThroughFcitx5}) {
        switch (commit(utf8)) {
        case ime::Commit::Done:
            return;
        case ime::Commit::Uncertain:
            // Keys now could type the entry a second time once the method catches up.
            std::fprintf(stderr, "mokorie: the input method did not answer in time; the entry "
                                 "may still arrive, and stays on the clipboard\n");
            return;
        case ime::Commit::NoField:
        case ime::Commit::Unavailable:
            break;
        }
    }
    SendChord(target, chord);
}

// The keys go out under a server grab, after the focus is seen inside the target once more: no
// window manager can move it between the look and the keys.
void Paster::SendChord(xcb_window_t target, Chord chord) {
    const PasteKeys& keys = s_.pasteKeys();
    std::vector<xcb_keycode_t> press;
    const char* missing = nullptr;
    auto need = [&](xcb_keycode_t code, const char* name) {
        if (code == 0 && !missing)
            missing = name;
        press.push_back(code);
    };
    switch (chord) {
    case Chord::CtrlV:
        need(keys.control, "Control"), need(keys.v, "V");
        break;
    case Chord::CtrlShiftV:
        need(keys.control, "Control"), need(keys.shift, "Shift"), need(keys.v, "V");
        break;
    case Chord::ShiftInsert:
        need(keys.shift, "Shift"), need(keys.insert, "Insert");
        break;
    }
    // Half a chord would type a plain letter into the user's text: without every key, none.
    if (missing) {
        if (!keysReported_)
            std::fprintf(stderr, "mokorie: the keyboard map has no key for %s; %s is not sent\n",
                         missing, ChordName(chord));
        keysReported_ = true;
        return;
    }
    keysReported_ = false;
    xcb_connection_t* c = s_.connection();
    xcb_grab_server(c);
    if (s_.focusWithin(target)) {
        for (xcb_keycode_t code : press)
            xcb_test_fake_input(c, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (auto code = press.rbegin(); code != press.rend(); ++code)
            xcb_test_fake_input(c, XCB_KEY_RELEASE, *code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    } else {
        Say("the focus left the window to paste into");
    }
    xcb_ungrab_server(c);
    xcb_flush(c);
}

} // namespace platform::x11
