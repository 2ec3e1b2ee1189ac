#include "platform/terminal_chord.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::Chord;

struct ClassCase {
    std::string instance, windowClass;
    Chord chord;
};

class ChordForClass : public testing::TestWithParam<ClassCase> {};

TEST_P(ChordForClass, PicksTheProgramsOwnPaste) {
    const ClassCase& c = GetParam();
    EXPECT_EQ(platform::ChordFor(c.instance, c.windowClass), c.chord)
        << c.instance << " / " << c.windowClass;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ChordForClass,
    testing::Values(
        // WM_CLASS as the programs set it.
        ClassCase{"xterm", "XTerm", Chord::ShiftInsert},
        ClassCase{"uxterm", "UXTerm", Chord::ShiftInsert},
        ClassCase{"urxvt", "URxvt", Chord::ShiftInsert},
        ClassCase{"xfce4-terminal", "Xfce4-terminal", Chord::CtrlShiftV},
        ClassCase{"gnome-terminal-server", "Gnome-terminal", Chord::CtrlShiftV},
        ClassCase{"konsole", "konsole", Chord::CtrlShiftV},
        ClassCase{"kitty", "kitty", Chord::CtrlShiftV},
        ClassCase{"Alacritty", "Alacritty", Chord::CtrlShiftV},
        ClassCase{"org.wezfurlong.wezterm", "org.wezfurlong.wezterm", Chord::CtrlShiftV},
        ClassCase{"terminator", "Terminator", Chord::CtrlShiftV},
        ClassCase{"tilix", "Tilix", Chord::CtrlShiftV},
        // A terminal started under another instance name is still known by its class.
        ClassCase{"work-shell", "XTerm", Chord::ShiftInsert},
        ClassCase{"scratch", "kitty", Chord::CtrlShiftV},
        // Editors, browsers and fields paste with Ctrl+V, and so does what nothing names.
        ClassCase{"mousepad", "Mousepad", Chord::CtrlV},
        ClassCase{"Navigator", "firefox-esr", Chord::CtrlV},
        ClassCase{"zenity", "Zenity", Chord::CtrlV}, ClassCase{"", "", Chord::CtrlV},
        // Names that only begin or end like a terminal's are other programs.
        ClassCase{"xterminal-notes", "Xterminal-notes", Chord::CtrlV},
        ClassCase{"st-editor", "St-editor", Chord::CtrlV}));

} // namespace
