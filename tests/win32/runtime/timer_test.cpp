/*
 * Checks the two timers of the runtime's form window against the real message queue. Each case
 * hooks Timer_ to a local counter, sets interval and state, then pumps through PumpUntil and reads
 * the counter. WM_TIMER is handed out only while the thread pumps, so a count cannot move between
 * two pumps.
 */
#include "tests/win32/runtime/runtime_fixture.h"

#include <chrono>

namespace runtime::win32::testing {
namespace {

using namespace std::chrono_literals;
using Win32Timer = RuntimeTest;

TEST_F(Win32Timer, SwitchedOffItRaisesNothingNotEvenForAQueuedTick) {
    FormTimer& timer = rt->Window().Timer2();
    int ticks = 0;
    timer.Timer_ = [&] { ++ticks; };
    timer.SetInterval(1);
    timer.SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return ticks >= 3; })) << "a 1 ms timer ticks";
    timer.SetEnabled(false);
    int atOff = ticks;
    // A WM_TIMER that was taken from the queue before the switch still reaches the window.
    PostMessageW(Form(), WM_TIMER, timer.Id(), 0);
    // The condition never holds, so the full 200 ms are pumped: the posted message and any late
    // tick are dispatched before the counts are compared.
    PumpUntil([] { return false; }, 200ms);
    EXPECT_EQ(ticks, atOff);
    EXPECT_FALSE(timer.Enabled());
}

TEST_F(Win32Timer, SwitchingOnARunningTimerKeepsItsPeriod) {
    FormTimer& timer = rt->Window().Timer1();
    int ticks = 0;
    timer.Timer_ = [&] { ++ticks; };
    timer.SetInterval(100);
    timer.SetEnabled(true);
    // Switched on again far more often than its period: a restart each time would never tick.
    auto until = std::chrono::steady_clock::now() + 2s;
    // Each turn pumps about 10 ms, so a 100 ms timer is switched on roughly ten times before its
    // first tick is due.
    while (ticks == 0 && std::chrono::steady_clock::now() < until) {
        timer.SetEnabled(true);
        PumpUntil([] { return false; }, 10ms);
    }
    EXPECT_GT(ticks, 0);
}

TEST_F(Win32Timer, TheTwoTimersTickApartAndOnlyWhileOn) {
    FormTimer &t1 = rt->Window().Timer1(), &t2 = rt->Window().Timer2();
    int ticks1 = 0, ticks2 = 0;
    t1.Timer_ = [&] { ++ticks1; };
    t2.Timer_ = [&] { ++ticks2; };
    t1.SetInterval(100);
    t2.SetInterval(1);
    t2.SetEnabled(true);
    ASSERT_TRUE(PumpUntil([&] { return ticks2 >= 2; }));
    EXPECT_EQ(ticks1, 0) << "Timer1 is off";
    t2.SetEnabled(false);
    t1.SetEnabled(true);
    int at = ticks2;
    ASSERT_TRUE(PumpUntil([&] { return ticks1 >= 1; }));
    EXPECT_EQ(ticks2, at);
}

} // namespace
} // namespace runtime::win32::testing
