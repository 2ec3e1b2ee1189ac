/*
 * Checks the desktop seam and the earlier-instance check against Win32 itself. Clipboard text is
 * written through the seam and read back by clipboardText, and the twips are worked out again from
 * the screen's dots per inch. Tests that need a display are skipped without one.
 */
#include "platform/desktop.h"
#include "platform/prev_instance.h"
#include "tests/win32/runtime/runtime_fixture.h"

// windows.h names the W function CreateDesktop; the seam's factory keeps its own name.
#undef CreateDesktop

#include <string>

namespace runtime::win32::testing {
namespace {

TEST(Win32PrevInstance, TheFirstClaimHoldsAndASecondSeesIt) {
    platform::InstanceCheck first = platform::PrevInstance({});
    ASSERT_EQ(first.state, platform::InstanceCheck::First) << first.cause;
    // Made while first is still alive and in the same process: the claim counts, not which process
    // holds it.
    platform::InstanceCheck second = platform::PrevInstance({});
    EXPECT_EQ(second.state, platform::InstanceCheck::Earlier) << second.cause;
}

std::u16string clipboardText() {
    std::u16string text;
    if (!OpenClipboard(nullptr))
        return u"<not opened>";
    if (HANDLE h = GetClipboardData(CF_UNICODETEXT))
        if (auto* p = static_cast<const char16_t*>(GlobalLock(h))) {
            // Copies up to the NUL while the memory is locked, as the pointer is good only until
            // the unlock.
            text = p;
            GlobalUnlock(h);
        }
    CloseClipboard();
    return text;
}

class Win32Clipboard : public ::testing::TestWithParam<std::u16string> {};

TEST_P(Win32Clipboard, HoldsTheTextAsUnicode) {
    if (!HaveDisplay())
        GTEST_SKIP() << "no DISPLAY: wine's clipboard is the X display's";
    auto desktop = platform::CreateDesktop();
    ASSERT_TRUE(desktop);
    // Without this, the empty case would pass even if setting empty text did nothing.
    desktop->SetClipboardText(u"stale", 5);
    const std::u16string& text = GetParam();
    desktop->SetClipboardText(text.data(), text.size());
    EXPECT_EQ(clipboardText(), text);
}

INSTANTIATE_TEST_SUITE_P(Texts, Win32Clipboard,
                         ::testing::Values(u"(=^・ω・^=)", u"", u"顔文字もこりえ\r\nline two"));

TEST(Win32Desktop, TwipsFollowTheScreensDotsPerInch) {
    if (!HaveDisplay())
        GTEST_SKIP() << "no DISPLAY";
    auto desktop = platform::CreateDesktop();
    HDC screen = GetDC(nullptr);
    int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    ASSERT_GT(dpiX, 0);
    // An inch is 1,440 twips, so 96 dots per inch gives 15 twips to a pixel.
    EXPECT_DOUBLE_EQ(desktop->TwipsPerPixelX(), 1440.0 / dpiX);
    EXPECT_DOUBLE_EQ(desktop->TwipsPerPixelY(), 1440.0 / dpiY);
    EXPECT_DOUBLE_EQ(desktop->ScreenWidthTwips(), GetSystemMetrics(SM_CXSCREEN) * 1440.0 / dpiX);
}

} // namespace
} // namespace runtime::win32::testing
