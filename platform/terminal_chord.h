#pragma once

#include <string_view>

// The keys that paste into a program, found from its window's class. Terminals read Ctrl+V as
// "insert the next key literally", so each gets its own paste instead.
namespace platform {

enum class Chord {
    CtrlV,       // the ordinary paste
    CtrlShiftV,  // VTE terminals, konsole, kitty, alacritty, wezterm, terminator, tilix
    ShiftInsert, // xterm and its kind, which paste PRIMARY: the entry is put there too
};

// From the two strings of WM_CLASS (instance, class), matched without regard to case;
// programs not in the table get Ctrl+V.
Chord ChordFor(std::string_view instance, std::string_view windowClass);

// For the README and the logs.
const char* ChordName(Chord chord);

} // namespace platform
