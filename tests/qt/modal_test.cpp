#include "tests/qt/qt_fixture.h"

#include <QElapsedTimer>

namespace qt_test {
namespace {

void runLoop(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

bool anyTick(const std::vector<std::string>& calls) {
    for (const std::string& c : calls)
        if (c.rfind("GetCursorPos", 0) == 0)
            return true;
    return false;
}

// The real timers run while a box waits in the loop; their ticks must not reach the handlers
// until it is closed.
TEST_F(QtFormTest, NoTickRunsWhileAQuestionWaits) {
    dic("a.dic", "x\r\n");
    load();
    enter("shown");
    desktop.cursor.x = kOut; // a tick of Timer2 would hide the palette
    std::vector<std::string> duringBox;
    bool shownDuringBox = false;
    onBox = [&] {
        desktop.clear();
        runLoop(150);
        duringBox = desktop.names();
        shownDuringBox = window().isVisible();
    };
    form->List1_OLEDragDrop({true, u"y"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(anyTick(duringBox));
    EXPECT_TRUE(shownDuringBox);
    runLoop(50);
    EXPECT_EQ(state(), "waiting");
}

TEST_F(QtFormTest, NoTickRunsWhileTheStartupFailureIsShown) {
    desktop.cursor.x = kIn; // a tick of Timer1 would show the palette
    std::vector<std::string> duringBox;
    bool shownDuringBox = true;
    onBox = [&] {
        desktop.clear();
        runLoop(250);
        duringBox = desktop.names();
        shownDuringBox = window().isVisible();
    };
    make().Form_Load();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(anyTick(duringBox));
    EXPECT_FALSE(shownDuringBox);
    EXPECT_TRUE(form->Unloaded());
}

} // namespace
} // namespace qt_test
