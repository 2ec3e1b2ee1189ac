#include "tests/form/form_fixture.h"

namespace form_test {
namespace {

bool anyTick(const std::vector<std::string>& calls) {
    for (const std::string& c : calls)
        if (c.rfind("GetCursorPos", 0) == 0)
            return true;
    return false;
}

// A message box runs the event loop while it waits; the timers' ticks must not run inside the
// handler that opened it (they would show or hide the palette, or make the box the paste
// target), and they go on once it is closed.
TEST_F(FormTest, NoTickRunsWhileAQuestionWaits) {
    dic("a.dic", "x\r\n");
    load();
    enter("shown");
    desktop.cursor.x = kOut; // a tick of Timer2 would hide the palette
    std::vector<std::string> duringBox;
    bool shownDuringBox = false;
    onBox = [&] {
        desktop.clear();
        rt.timer1.Fire();
        rt.timer2.Fire();
        duringBox = desktop.names();
        shownDuringBox = rt.form.visible;
    };
    form->List1_OLEDragDrop({true, u"y"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(anyTick(duringBox));
    EXPECT_TRUE(shownDuringBox);
    rt.timer2.Fire();
    EXPECT_EQ(state(), "waiting");
}

TEST_F(FormTest, NoTickRunsWhileTheStartupFailureIsShown) {
    // No dictionary: start-up fails with the timers already on.
    desktop.cursor.x = kIn; // a tick of Timer1 would show the palette
    std::vector<std::string> duringBox;
    bool shownDuringBox = true;
    onBox = [&] {
        desktop.clear();
        rt.timer1.Fire();
        rt.timer2.Fire();
        duringBox = desktop.names();
        shownDuringBox = rt.form.visible;
    };
    make().Form_Load();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(anyTick(duringBox));
    EXPECT_FALSE(shownDuringBox);
    EXPECT_TRUE(form->Unloaded());
}

} // namespace
} // namespace form_test
