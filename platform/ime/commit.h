#pragma once

#include <string_view>

// Typing an entry through the input method that holds the focused field, so that the method's
// own state (pending, unconverted text) is kept and no key reaches the field.
namespace platform::ime {

enum class Commit {
    Done,        // handed to the input method, for the field that has its focus
    NoField,     // the method runs, but no field of its has the focus: try the next way
    Unavailable, // no such method, or it did not answer in time before anything was sent
    Uncertain,   // the request went out but no answer came: it may still land, so nothing else
                 // may be tried for this paste
};

// IBus, on the daemon's own bus (IBUS_ADDRESS, or the address file for this display).
Commit CommitThroughIBus(std::string_view utf8);

// Our fcitx5 addon, on the session bus.
Commit CommitThroughFcitx5(std::string_view utf8);

} // namespace platform::ime
