/*
 * Feeds OnRightMonitor a work area and a list of monitors and compares the rectangle that comes
 * back. The expected result is the part of the work area on the monitor whose right edge lies
 * furthest right. Where no monitor in the list has any part of the work area, it is the work area
 * unchanged.
 */
#include "platform/x11/right_monitor.h"

#include <gtest/gtest.h>

namespace {

using platform::RECT;
using platform::x11::OnRightMonitor;

struct MonitorCase {
    const char* name;
    RECT workArea;
    // May be empty. The order matters only between monitors with the same right edge, where the
    // first one wins.
    std::vector<RECT> monitors;
    // The overlap of the work area and the chosen monitor. In RightOneTaller the bottom is the
    // smaller of 976 and 1000, so the panel stays free; in RightOneShorter it is the smaller of
    // 976 and 600.
    RECT expected;
};

void PrintTo(const MonitorCase& c, std::ostream* os) {
    *os << c.name;
}

class RightMonitor : public testing::TestWithParam<MonitorCase> {};

TEST_P(RightMonitor, TheWorkAreaOnTheMonitorAtTheRightEdge) {
    const MonitorCase& c = GetParam();
    RECT got = OnRightMonitor(c.workArea, c.monitors);
    // The four sides are streamed so that a failure can be read as numbers.
    EXPECT_EQ(got, c.expected) << got.left << "," << got.top << "," << got.right << ","
                               << got.bottom;
}

// A work area of 2304 x 1000 less a 24-pixel panel at the bottom, as a window manager gives it
// for the box around two monitors.
INSTANTIATE_TEST_SUITE_P(
    Table, RightMonitor,
    testing::Values(MonitorCase{"NoMonitors", {0, 0, 1280, 776}, {}, {0, 0, 1280, 776}},
                    MonitorCase{
                        "OneMonitor", {0, 0, 1280, 776}, {{0, 0, 1280, 800}}, {0, 0, 1280, 776}},
                    MonitorCase{"RightOneShorter",
                                {0, 0, 2304, 976},
                                {{0, 0, 1280, 1000}, {1280, 0, 2304, 600}},
                                {1280, 0, 2304, 600}},
                    MonitorCase{"RightOneTaller",
                                {0, 0, 2304, 976},
                                {{0, 0, 1280, 600}, {1280, 0, 2304, 1000}},
                                {1280, 0, 2304, 976}},
                    MonitorCase{"ListedRightFirst",
                                {0, 0, 2304, 976},
                                {{1280, 0, 2304, 600}, {0, 0, 1280, 1000}},
                                {1280, 0, 2304, 600}},
                    MonitorCase{"SameRightEdgeTakesTheFirst",
                                {0, 0, 1280, 1600},
                                {{0, 0, 1280, 800}, {0, 800, 1280, 1600}},
                                {0, 0, 1280, 800}},
                    MonitorCase{"EmptyMonitorIgnored",
                                {0, 0, 1280, 776},
                                {{0, 0, 1280, 800}, {5000, 0, 5000, 800}},
                                {0, 0, 1280, 776}},
                    MonitorCase{"MonitorOutsideTheWorkArea",
                                {0, 0, 1280, 776},
                                {{3000, 0, 4000, 800}},
                                {0, 0, 1280, 776}}),
    [](const auto& info) { return info.param.name; });

} // namespace
