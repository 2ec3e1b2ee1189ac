/*
 * Checks a timer that ticks once after it is switched on and then only when nudged. Each test
 * counts ticks through a Counted, runs the Qt event loop for a bounded time and compares the
 * count. The tests process events only inside RunFor and RunUntil, so calls made between those two
 * reach the timer back to back.
 */
#include "runtime/wayland/event_timer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

namespace {

using runtime::wayland::EventTimer;

// Runs the loop for a while: ticks are counted, never timed.
void RunFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// Runs the loop until the count is reached, within a bound that only a fault exceeds.
bool RunUntil(const int& ticks, int want) {
    QElapsedTimer t;
    t.start();
    while (ticks < want && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // The count decides, not the clock, so a tick delivered in the last pass still succeeds.
    return ticks >= want;
}

struct Counted {
    EventTimer timer;
    int ticks = 0;
    explicit Counted(int interval) {
        timer.SetInterval(interval);
        // The callback holds this object's address, so a Counted must stay where it was built.
        timer.Timer_ = [this] { ++ticks; };
    }
};

TEST(EventTimerTest, SwitchedOnFromOffTicksOnceAtTheEndOfAFreshPeriodAndThenWaits) {
    Counted c(20);
    c.timer.SetEnabled(true);
    ASSERT_TRUE(RunUntil(c.ticks, 1));
    // Ten periods of 20 ms: a repeating timer would push the count well past 1.
    RunFor(200);
    EXPECT_EQ(c.ticks, 1) << "no more without a report";
}

TEST(EventTimerTest, ReportsTickOnlyWhileOnAndSeveralBeforeTheTickMakeOne) {
    Counted c(1);
    c.timer.Nudge();
    RunFor(30);
    EXPECT_EQ(c.ticks, 0) << "off: a report changes nothing";
    c.timer.SetEnabled(true);
    ASSERT_TRUE(RunUntil(c.ticks, 1));
    c.timer.Nudge();
    c.timer.Nudge();
    c.timer.Nudge();
    ASSERT_TRUE(RunUntil(c.ticks, 2));
    RunFor(50);
    EXPECT_EQ(c.ticks, 2) << "three reports before the tick, one tick";
    c.timer.Nudge();
    ASSERT_TRUE(RunUntil(c.ticks, 3));
    RunFor(50);
    EXPECT_EQ(c.ticks, 3);
}

TEST(EventTimerTest, OffStopsAPendingTickAndOnAgainStartsAFreshPeriod) {
    Counted c(50);
    c.timer.SetEnabled(true);
    c.timer.Nudge();
    c.timer.SetEnabled(false);
    RunFor(100);
    EXPECT_EQ(c.ticks, 0) << "switched off before either tick ran";
    EXPECT_FALSE(c.timer.Enabled());
    c.timer.SetEnabled(true);
    // On again while on keeps the period going: no second period, no extra tick.
    c.timer.SetEnabled(true);
    ASSERT_TRUE(RunUntil(c.ticks, 1));
    RunFor(150);
    EXPECT_EQ(c.ticks, 1);
}

TEST(EventTimerTest, ATickThatSwitchesItOffIsTheLast) {
    Counted c(1);
    // Replaces the counting callback, so it counts for itself; the nudge after switching off must
    // add no tick either.
    c.timer.Timer_ = [&c] {
        ++c.ticks;
        c.timer.SetEnabled(false);
        c.timer.Nudge();
    };
    c.timer.SetEnabled(true);
    c.timer.Nudge();
    ASSERT_TRUE(RunUntil(c.ticks, 1));
    RunFor(50);
    EXPECT_EQ(c.ticks, 1) << "neither the period's tick nor the report's came after it";
}

} // namespace

int main(int argc, char** argv) {
    // Must exist before the tests run, as Qt's event loop needs it.
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
