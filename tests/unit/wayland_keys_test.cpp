/*
 * Checks that FindPasteKeys reads the keys for the paste chords out of a keymap's text. KeymapText
 * compiles a real layout with xkbcommon and writes it out as text, so the table depends on the
 * layout data installed on the machine. The codes expected back are the kernel's KEY_ values, not
 * XKB keycodes, which lie 8 higher.
 */
#include "platform/wayland/keys.h"

#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <xkbcommon/xkbcommon.h>

namespace {

using platform::wayland::FindPasteKeys;
using platform::wayland::PasteKeys;

// A map as a compositor sends it: text, with the closing NUL counted.
std::string KeymapText(const char* layout, const char* variant = "") {
    // The flag keeps the XKB_DEFAULT_ environment variables from changing the layout under test.
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES);
    xkb_rule_names names{"evdev", "pc105", layout, variant, nullptr};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    std::string text;
    // A layout that does not compile gives a null keymap; the text then stays empty, which the
    // caller asserts on.
    if (keymap) {
        char* s = xkb_keymap_get_as_string(keymap, XKB_KEYMAP_FORMAT_TEXT_V1);
        text.assign(s, std::strlen(s) + 1);
        // xkbcommon hands this string over to the caller, who must free it.
        std::free(s);
        xkb_keymap_unref(keymap);
    }
    xkb_context_unref(context);
    return text;
}

// vGroup counts from 0 in the order of the layout list: in "ru,us" the Latin V is in group 1, in
// "us,ru" in group 0.
struct Case {
    const char* name;
    const char* layout;
    const char* variant;
    std::uint32_t v, vGroup;
};

class PasteKeysTest : public testing::TestWithParam<Case> {};

TEST_P(PasteKeysTest, FindsEveryKeyOfTheChordsInAnyGroup) {
    const Case& c = GetParam();
    std::string text = KeymapText(c.layout, c.variant);
    ASSERT_FALSE(text.empty()) << "xkb-data has no " << c.layout;
    PasteKeys keys = FindPasteKeys(text);
    // Holds for ru_only as well: found does not promise a V. There v is 0, and Ctrl, Shift and
    // Insert are still reported.
    ASSERT_TRUE(keys.found);
    EXPECT_EQ(keys.control, static_cast<std::uint32_t>(KEY_LEFTCTRL));
    EXPECT_EQ(keys.shift, static_cast<std::uint32_t>(KEY_LEFTSHIFT));
    EXPECT_EQ(keys.insert, static_cast<std::uint32_t>(KEY_INSERT));
    EXPECT_EQ(keys.v, c.v);
    EXPECT_EQ(keys.vGroup, c.vGroup);
    EXPECT_NE(keys.controlMask, 0u);
    EXPECT_NE(keys.shiftMask, 0u);
    EXPECT_NE(keys.controlMask, keys.shiftMask);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, PasteKeysTest,
    testing::Values(Case{"us", "us", "", KEY_V, 0},
                    // The Cyrillic group has no Latin V: the second group's is found.
                    Case{"ru_us", "ru,us", "", KEY_V, 1}, Case{"us_ru", "us,ru", "", KEY_V, 0},
                    Case{"jp", "jp", "", KEY_V, 0},
                    // Dvorak's V sits where qwerty has the full stop.
                    Case{"dvorak", "us", "dvorak", KEY_DOT, 0}, Case{"ru_only", "ru", "", 0, 0}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Broken text must give a result with found false and the codes at 0, not a half-filled one.
TEST(PasteKeysTest, AMapThatDoesNotCompileFindsNothing) {
    PasteKeys keys = FindPasteKeys("xkb_keymap { this is not a keymap");
    EXPECT_FALSE(keys.found);
    EXPECT_EQ(keys.control, 0u);
    EXPECT_EQ(keys.v, 0u);
}

// Only the presence of the keys is asserted, so the default layout may change without breaking
// this.
TEST(PasteKeysTest, TheDefaultMapHasCtrlAndV) {
    PasteKeys keys = FindPasteKeys(platform::wayland::DefaultKeymapText());
    ASSERT_TRUE(keys.found);
    EXPECT_NE(keys.control, 0u);
    EXPECT_NE(keys.v, 0u);
}

} // namespace
