/*
 * Checks how Choose settles on Wayland or X11 from the display name, whether a compositor
 * answered, the globals it offers and whether the toolkit can follow. Offered is filled through
 * Note with global names and versions, as a registry would announce them. The cases start from a
 * complete offer and mostly take one thing away, so the session and the reason that come back can
 * be traced to that one lack.
 */
#include "platform/wayland/choice.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using platform::wayland::Choose;
using platform::wayland::Offered;
using platform::wayland::Session;

// sway 1.7's globals as its registry lists them.
Offered Sway() {
    Offered o;
    const std::vector<std::pair<const char*, unsigned>> globals{
        {"wl_compositor", 4},
        {"wl_shm", 1},
        {"wl_seat", 7},
        {"wl_output", 3},
        {"zwlr_layer_shell_v1", 4},
        {"zwp_virtual_keyboard_manager_v1", 1},
        {"zwlr_data_control_manager_v1", 2},
        {"zwlr_foreign_toplevel_manager_v1", 3},
        {"zwlr_virtual_pointer_manager_v1", 2},
        {"xdg_wm_base", 2}};
    for (auto [name, version] : globals)
        o.Note(name, version);
    return o;
}

// KWin 5.27: layer-shell v3 and data-control, keys only through its fake input, offered to a
// program its desktop file grants it to.
Offered KWin(unsigned fakeInput = 4) {
    // No virtual keyboard is noted here, so the keys depend on fake input alone. A fakeInput of 0
    // leaves that global out altogether, which is the case of a program not granted it; 3 offers
    // it in a version too old for keys.
    Offered o;
    for (const char* name : {"wl_compositor", "wl_shm", "wl_seat", "zwlr_data_control_manager_v1"})
        o.Note(name, 1);
    o.Note("zwlr_layer_shell_v1", 3);
    if (fakeInput)
        o.Note("org_kde_kwin_fake_input", fakeInput);
    return o;
}

// Hands drop a fresh copy of sway's offer to edit. Setting a field to 0 equals never having noted
// the global, because an Offered starts with its versions at 0.
template <typename F> Offered Without(F drop) {
    Offered o = Sway();
    drop(o);
    return o;
}

// One row of the table. A null display stands for an unset variable. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits and underscores.
struct Case {
    const char* name;
    const char* display;
    bool connected;
    Offered offered;
    bool toolkit;
    Session session;
    const char* why; // a part of the line
};

class ChoiceTest : public testing::TestWithParam<Case> {};

TEST_P(ChoiceTest, ChoosesTheRoadAndSaysWhy) {
    const Case& c = GetParam();
    platform::wayland::Choice choice = Choose(c.display, c.connected, c.offered, c.toolkit);
    EXPECT_EQ(choice.session, c.session);
    // Only a part of the reason is compared, so its wording can grow, but the part must single out
    // the cause: no_answer has no globals either, and still has to report the silent compositor.
    EXPECT_NE(choice.why.find(c.why), std::string::npos) << choice.why;
    EXPECT_EQ(choice.why.find('\n'), std::string::npos) << "one line";
}

// The unset and empty rows keep a connection and sway's full offer, so the missing display name
// alone must lead to X11. The rows made by Without likewise lack a single global each.
INSTANTIATE_TEST_SUITE_P(
    Globals, ChoiceTest,
    testing::Values(
        Case{"sway", "wayland-1", true, Sway(), true, Session::Wayland, "layer-shell v4"},
        Case{"unset", nullptr, true, Sway(), true, Session::X11, "WAYLAND_DISPLAY is not set"},
        Case{"empty", "", true, Sway(), true, Session::X11, "WAYLAND_DISPLAY is not set"},
        Case{"no_answer", "wayland-9", false, Offered{}, true, Session::X11,
             "no Wayland compositor answers at wayland-9"},
        Case{"no_layer_shell", "wayland-1", true, Without([](Offered& o) { o.layerShell = 0; }),
             true, Session::X11, "layer-shell"},
        Case{"no_keys", "wayland-1", true, Without([](Offered& o) { o.virtualKeyboard = 0; }), true,
             Session::X11, "no virtual keyboard"},
        Case{"kwin_granted", "wayland-0", true, KWin(), true, Session::Wayland,
             "KWin's fake input"},
        // Before its fourth version fake input has no keys.
        Case{"kwin_fake_input_v3", "wayland-0", true, KWin(3), true, Session::X11, "without keys"},
        Case{"kwin_not_granted", "wayland-0", true, KWin(0), true, Session::X11,
             "no fake input granted"},
        Case{"no_data_control", "wayland-1", true, Without([](Offered& o) { o.dataControl = 0; }),
             true, Session::X11, "data-control"},
        Case{"no_seat", "wayland-1", true, Without([](Offered& o) { o.seat = 0; }), true,
             Session::X11, "core global"},
        Case{"no_qt_plugin", "wayland-1", true, Sway(), false, Session::X11, "qt6-wayland"},
        // Foreign-toplevel only sharpens the paste target; without it the palette still runs.
        Case{"no_foreign_toplevel", "wayland-1", true,
             Without([](Offered& o) { o.foreignToplevel = 0; }), true, Session::Wayland,
             "data-control"}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Names are matched whole: the longer name at version 9 must leave layerShell at 0, and the exact
// one then stores its version, 3. Being a plain TEST it runs as ChoiceTest, while the table runs
// as Globals/ChoiceTest.
TEST(ChoiceTest, NotesOnlyTheGlobalsThatMatter) {
    Offered o;
    o.Note("zwlr_layer_shell_v1_extra", 9);
    o.Note("wl_output", 3);
    EXPECT_EQ(o.layerShell, 0u);
    o.Note("zwlr_layer_shell_v1", 3);
    EXPECT_EQ(o.layerShell, 3u);
}

} // namespace
