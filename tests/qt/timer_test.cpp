#include "tests/qt/qt_fixture.h"

#include <QElapsedTimer>
#include <QThread>

namespace qt_test {
namespace {

void spin(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

TEST_F(QtFormTest, SwitchingOnARunningTimerKeepsItsPeriod) {
    dic("a.dic", "");
    load();
    runtime::qt::FormTimer& t = timer1();
    t.SetEnabled(false);
    t.SetEnabled(true); // from off: a fresh period
    EXPECT_GT(t.RemainingTime(), 80);
    QThread::msleep(50);
    t.SetEnabled(true); // on already: the period runs on
    EXPECT_LE(t.RemainingTime(), 60);
    EXPECT_EQ(form->Timer2.Interval(), 1);
    EXPECT_EQ(t.Interval(), 100);
}

// The 1 ms period runs on its own kernel timer: it ticks, and switched off it ticks no more,
// not even a tick that had already fallen due.
TEST(FormTimer, AShortPeriodTicksAndStopsAtOnce) {
    int ticks = 0;
    runtime::qt::FormTimer t;
    t.SetInterval(1);
    t.Timer_ = [&] { ++ticks; };
    spin(20);
    EXPECT_EQ(ticks, 0); // off until switched on
    t.SetEnabled(true);
    spin(50);
    EXPECT_GT(ticks, 5);
    QThread::msleep(5); // an expiry falls due while nothing runs
    t.SetEnabled(false);
    int atOff = ticks;
    spin(30);
    EXPECT_EQ(ticks, atOff);
    t.SetEnabled(true);
    spin(30);
    EXPECT_GT(ticks, atOff);
}

} // namespace
} // namespace qt_test
