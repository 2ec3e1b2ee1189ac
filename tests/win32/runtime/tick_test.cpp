#include "app/form1.h"
#include "platform/win32/win32_desktop.h"
#include "tests/win32/runtime/runtime_fixture.h"

#include <tuple>

namespace runtime::win32::testing {
namespace {

using platform::win32::ScreenQueries;

// The screen as the test sets it, counting what is asked of it.
class CountedScreen : public ScreenQueries {
  public:
    int ScreenWidthPixels() override {
        ++asked;
        return width;
    }
    Dpi EdgeDpi() override {
        ++asked;
        return dpi;
    }
    int width = 1280;
    Dpi dpi{96, 96};
    int asked = 0;
};

// The real desktop, counting the queries a tick makes of it.
class CountedDesktop : public platform::win32::Win32Desktop {
  public:
    using Win32Desktop::Win32Desktop;
    platform::HWND GetForegroundWindow() override {
        ++asked;
        return Win32Desktop::GetForegroundWindow();
    }
    platform::BOOL GetCursorPos(platform::POINT* p) override {
        ++asked;
        return Win32Desktop::GetCursorPos(p);
    }
    int GetSystemMetrics(int n) override {
        ++asked;
        return Win32Desktop::GetSystemMetrics(n);
    }
    platform::BOOL SystemParametersInfoA(platform::UINT a, platform::UINT u, void* p,
                                         platform::UINT f) override {
        ++asked;
        return Win32Desktop::SystemParametersInfoA(a, u, p, f);
    }
    int asked = 0;
};

struct Counts {
    int desktop, screen;
    bool operator==(const Counts&) const = default;
};
void PrintTo(const Counts& c, std::ostream* os) {
    *os << "{desktop " << c.desktop << ", screen " << c.screen << "}";
}

class Win32Tick : public RuntimeTest, public ::testing::WithParamInterface<UINT> {
  protected:
    // What one tick of Timer2 asked.
    Counts Tick(app::Form1& form) {
        int d = desktop.asked, s = screen.asked;
        form.Timer2_Timer();
        return {desktop.asked - d, screen.asked - s};
    }
    void Tell(UINT msg) {
        RECT r{};
        GetWindowRect(Form(), &r);
        LPARAM l = msg == WM_DPICHANGED ? reinterpret_cast<LPARAM>(&r) : 0;
        WPARAM w = msg == WM_DPICHANGED ? MAKEWPARAM(144, 144) : 0;
        SendMessageW(Form(), msg, w, l);
    }

    CountedScreen screen;
    CountedDesktop desktop{screen};
};

// A tick asks for the pointer and the foreground window and nothing else; the screen's
// measures are asked once after the form's window hears of a change, at the next tick.
TEST_P(Win32Tick, AsksTheScreenOnlyAtTheFirstTickAfterAChange) {
    app::Form1 form(*rt, desktop);
    Tick(form);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Tick(form), (Counts{2, 0})) << "tick " << i;
    Tell(GetParam());
    EXPECT_EQ(screen.asked, 2) << "nothing is read when the change is told";
    EXPECT_EQ(Tick(form), (Counts{2, 2}));
    EXPECT_EQ(Tick(form), (Counts{2, 0}));
}

// The new measures hold from the first tick after the change: the strip moves with them.
TEST_P(Win32Tick, ANewScaleOrWidthTakesEffectAtTheNextTick) {
    EXPECT_EQ(desktop.TwipsPerPixelX(), 15);
    EXPECT_EQ(desktop.ScreenWidthTwips(), 1280 * 15);
    screen.dpi = {144, 120};
    screen.width = 1920;
    EXPECT_EQ(desktop.TwipsPerPixelX(), 15) << "not before the window is told";
    Tell(GetParam());
    EXPECT_EQ(desktop.TwipsPerPixelX(), 10);
    EXPECT_EQ(desktop.TwipsPerPixelY(), 12);
    EXPECT_EQ(desktop.ScreenWidthTwips(), 1920 * 10);
}

INSTANTIATE_TEST_SUITE_P(Changes, Win32Tick,
                         ::testing::Values(WM_DISPLAYCHANGE, WM_SETTINGCHANGE, WM_DPICHANGED),
                         [](const auto& info) {
                             switch (info.param) {
                             case WM_DISPLAYCHANGE:
                                 return "WM_DISPLAYCHANGE";
                             case WM_SETTINGCHANGE:
                                 return "WM_SETTINGCHANGE";
                             default:
                                 return "WM_DPICHANGED";
                             }
                         });

// The real queries: the scale of the monitor at the right edge, which wine gives from its
// LogPixels, and the primary screen's width.
TEST(Win32Screen, TheRealQueriesGiveTheEdgeMonitorsScaleAndTheScreensWidth) {
    if (!HaveDisplay())
        GTEST_SKIP() << "no DISPLAY";
    ScreenQueries& real = platform::win32::WindowsScreen();
    HDC dc = GetDC(nullptr);
    int logX = GetDeviceCaps(dc, LOGPIXELSX), logY = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    ScreenQueries::Dpi dpi = real.EdgeDpi();
    EXPECT_EQ(std::tie(dpi.x, dpi.y), std::tie(logX, logY));
    EXPECT_EQ(real.ScreenWidthPixels(), GetSystemMetrics(SM_CXSCREEN));
}

} // namespace
} // namespace runtime::win32::testing
