/*
 * Picks the paste chord for a window by looking its class and instance names up in a fixed table
 * of terminals. ChordFor compares names through SameName and falls back to Ctrl+V when no row
 * matches; ChordName turns a chord into readable text. Nothing here keeps state, so the calls need
 * no order.
 */
#include "platform/terminal_chord.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace platform {
namespace {

struct Row {
    std::string_view name;
    Chord chord;
};

// Keep in step with the README's table.
constexpr std::array kTerminals{
    Row{"xfce4-terminal", Chord::CtrlShiftV},
    Row{"gnome-terminal", Chord::CtrlShiftV},
    Row{"gnome-terminal-server", Chord::CtrlShiftV},
    Row{"org.gnome.console", Chord::CtrlShiftV},
    Row{"kgx", Chord::CtrlShiftV},
    Row{"mate-terminal", Chord::CtrlShiftV},
    Row{"lxterminal", Chord::CtrlShiftV},
    Row{"qterminal", Chord::CtrlShiftV},
    Row{"tilix", Chord::CtrlShiftV},
    Row{"terminator", Chord::CtrlShiftV},
    Row{"guake", Chord::CtrlShiftV},
    Row{"tilda", Chord::CtrlShiftV},
    Row{"sakura", Chord::CtrlShiftV},
    Row{"terminology", Chord::CtrlShiftV},
    Row{"konsole", Chord::CtrlShiftV},
    Row{"yakuake", Chord::CtrlShiftV},
    Row{"kitty", Chord::CtrlShiftV},
    Row{"alacritty", Chord::CtrlShiftV},
    Row{"org.wezfurlong.wezterm", Chord::CtrlShiftV},
    Row{"wezterm", Chord::CtrlShiftV},
    Row{"foot", Chord::CtrlShiftV},
    Row{"footclient", Chord::CtrlShiftV},
    Row{"st", Chord::CtrlShiftV},
    Row{"st-256color", Chord::CtrlShiftV},
    Row{"xterm", Chord::ShiftInsert},
    Row{"uxterm", Chord::ShiftInsert},
    Row{"urxvt", Chord::ShiftInsert},
    Row{"rxvt", Chord::ShiftInsert},
    Row{"urxvt-unicode", Chord::ShiftInsert},
    Row{"rxvt-unicode", Chord::ShiftInsert},
    Row{"aterm", Chord::ShiftInsert},
    Row{"eterm", Chord::ShiftInsert},
};

// Whole names must match, so "st" does not catch "st-256color", which has its own row. The casts
// keep a negative char out of tolower, where it would be undefined.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

// The outer loop finishes the whole table for the class before it looks at the instance: class
// "XTerm" with instance "kitty" gives ShiftInsert.
Chord ChordFor(std::string_view instance, std::string_view windowClass) {
    // The class names the program; the instance is what a user may have renamed it to.
    for (std::string_view name : {windowClass, instance})
        for (const Row& row : kTerminals)
            if (!name.empty() && SameName(name, row.name))
                return row.chord;
    return Chord::CtrlV;
}

const char* ChordName(Chord chord) {
    switch (chord) {
    case Chord::CtrlShiftV:
        return "Ctrl+Shift+V";
    case Chord::ShiftInsert:
        return "Shift+Insert";
    // Leaves the switch for the shared return, which also answers a value outside the enum.
    case Chord::CtrlV:
        break;
    }
    return "Ctrl+V";
}

} // namespace platform
