#include "tests/form/form_fixture.h"

#include <algorithm>

namespace form_test {
namespace {

// A screen that changes while the program runs: the work area as the desktop reports it (on the
// monitor at the desktop's right edge) and the screen's width, at 15 twips a pixel and a caption
// of 18 pixels, starting from 1280 x 800 with a work area down to 776.
struct ScreenCase {
    const char* name;
    platform::RECT workArea;
    int screenPx;
    runtime::fake::Rect pixels; // where the palette stands at its next showing
};

inline void PrintTo(const ScreenCase& c, std::ostream* os) {
    *os << c.name;
}

class FollowScreen : public FormTest, public testing::WithParamInterface<ScreenCase> {
  protected:
    void change(const ScreenCase& c) {
        desktop.workArea = c.workArea;
        desktop.screenWidthTwips = c.screenPx * 15.0;
        desktop.cursor.x = c.screenPx - 1;
    }
    void expectPlaced(const runtime::fake::Rect& pixels) {
        const int combo = runtime::fake::FakeComboBox::kHeight;
        EXPECT_EQ(placed(), pixels);
        EXPECT_EQ(rt.combo.place, (runtime::fake::Rect{0, 0, pixels.width, combo}));
        EXPECT_EQ(rt.list.place,
                  (runtime::fake::Rect{0, combo, pixels.width, pixels.height - combo}));
    }
};

TEST_P(FollowScreen, TheNextShowingStandsAtTheNewRightEdge) {
    const ScreenCase& c = GetParam();
    dic("a.dic", "x\r\n");
    load();
    change(c);
    form->Timer1_Timer();
    EXPECT_EQ(state(), "shown");
    expectPlaced(c.pixels);
}

// While shown, the palette keeps its place; the next showing takes the new one.
TEST_P(FollowScreen, AChangeWhileShownWaitsForTheNextShowing) {
    const ScreenCase& c = GetParam();
    dic("a.dic", "x\r\n");
    load();
    desktop.cursor.x = kIn;
    form->Timer1_Timer();
    runtime::fake::Rect before = placed();
    change(c);
    form->Timer2_Timer(); // the pointer is in the new strip, still shown
    EXPECT_EQ(placed(), before);
    desktop.cursor.x = 10;
    form->Timer2_Timer();
    desktop.cursor.x = c.screenPx - 1;
    form->Timer1_Timer();
    EXPECT_EQ(state(), "shown");
    expectPlaced(c.pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FollowScreen,
    testing::Values(
        ScreenCase{"Smaller", {0, 0, 1024, 744}, 1024, runtime::fake::Rect{891, 18, 133, 726}},
        ScreenCase{"Larger", {0, 0, 1920, 1056}, 1920, runtime::fake::Rect{1787, 18, 133, 1038}},
        // Two monitors side by side: the work area is the right one's share.
        ScreenCase{"RightMonitorShorter",
                   {1280, 0, 2304, 600},
                   2304,
                   runtime::fake::Rect{2171, 18, 133, 582}},
        ScreenCase{"RightMonitorTaller",
                   {1280, 0, 2304, 1000},
                   2304,
                   runtime::fake::Rect{2171, 18, 133, 982}},
        ScreenCase{"PanelMovedToTheTop",
                   {0, 30, 1280, 800},
                   1280,
                   runtime::fake::Rect{1147, 48, 133, 752}}),
    [](const auto& info) { return info.param.name; });

// An unchanged screen places nothing again: the caption, read from the window in front, could
// otherwise move the palette from one showing to the next.
TEST_F(FormTest, AnUnchangedScreenIsNotMeasuredAgain) {
    dic("a.dic", "x\r\n");
    load();
    runtime::fake::Rect before = placed();
    desktop.captionHeight = 30;
    desktop.cursor.x = kIn;
    form->Timer1_Timer();
    EXPECT_EQ(placed(), before);
    std::vector<std::string> names = desktop.names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "GetSystemMetrics(4)"), 0);
}

} // namespace
} // namespace form_test
