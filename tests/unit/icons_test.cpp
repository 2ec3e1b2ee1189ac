/*
 * Checks the size, colour count and pixels of the running and paused icons, using the running one
 * as the reference for the paused one.
 */
#include "resources/icons.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const QRgb black = qRgb(0, 0, 0), red = qRgb(255, 0, 0), yellow = qRgb(255, 255, 0);

TEST(Icons, RunningIsBlackThenRedColumns) {
    QImage img = resources::RunningIcon();
    ASSERT_EQ(img.size(), QSize(32, 32));
    EXPECT_LE(img.colorCount(), 2);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(img.pixel(x, y), x <= 24 ? black : red) << x << "," << y;
}

TEST(Icons, PausedIsTheRunningPictureCrossedOutInYellow) {
    QImage running = resources::RunningIcon(), paused = resources::PausedIcon();
    ASSERT_EQ(paused.size(), QSize(32, 32));
    EXPECT_LE(paused.colorCount(), 16);
    int yellows = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // Two diagonal bands, each five pixels wide across a row; (0,0) lies on one and (31,0)
            // on the other.
            bool cross = std::abs(x - y) <= 2 || std::abs(x + y - 31) <= 2;
            ASSERT_EQ(paused.pixel(x, y), cross ? yellow : running.pixel(x, y)) << x << "," << y;
            yellows += cross;
        }
    EXPECT_EQ(qAlpha(paused.pixel(0, 0)), 255);
    // Each band has 154 pixels and they share 12, so the count is 296.
    EXPECT_GT(yellows, 250);
}

} // namespace
