#include "platform/x11/gnome_session.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SessionCase {
    std::string type, desktops;
    bool gnomeWayland;
};

class GnomeSession : public testing::TestWithParam<SessionCase> {};

TEST_P(GnomeSession, IsToldByTheSessionsVariables) {
    const SessionCase& c = GetParam();
    EXPECT_EQ(platform::x11::IsGnomeWayland(c.type, c.desktops), c.gnomeWayland)
        << "'" << c.type << "' '" << c.desktops << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Table, GnomeSession,
    testing::Values(
        // As Debian's, Ubuntu's and GNOME Classic's sessions set them.
        SessionCase{"wayland", "GNOME", true}, SessionCase{"wayland", "ubuntu:GNOME", true},
        SessionCase{"wayland", "GNOME-Classic:GNOME", true},
        // GNOME under X11 is an X11 desktop like any other.
        SessionCase{"x11", "GNOME", false}, SessionCase{"", "GNOME", false},
        // Other desktops, and names that only contain GNOME.
        SessionCase{"wayland", "KDE", false}, SessionCase{"wayland", "sway", false},
        SessionCase{"wayland", "GNOME-Flashback", false},
        SessionCase{"wayland", "X-GNOME:Unity", false}, SessionCase{"wayland", "gnome", false},
        SessionCase{"wayland", "", false}, SessionCase{"wayland", ":", false},
        SessionCase{"wayland", "Budgie:GNOME:", true}));

} // namespace
