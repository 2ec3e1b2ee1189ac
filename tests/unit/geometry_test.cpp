/*
 * Checks the arithmetic behind window placement with plain numbers and no window: rounding a
 * double to a 32-bit integer, a height in twips taken from a work area, and whether a pixel column
 * lies in the strip at the screen's right edge. The functions are called independently and share
 * no state. The first two return a result that tests false when the value does not fit, and the
 * tables pin both the values and those failures.
 */
#include "app/geometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(RoundHalfEven, HalvesGoToTheEvenNeighbour) {
    // Only exact halves depend on the parity: 514.5 goes down to 514 and 515.5 up to 516, while
    // 13.09 and 9.6 go to the nearest integer.
    const std::pair<double, int> table[] = {{7.5, 8},    {4.5, 4},     {15.0, 15},
                                            {13.09, 13}, {9.6, 10},    {12.5, 12},
                                            {-2.5, -2},  {514.5, 514}, {515.5, 516}};
    for (const auto& [v, r] : table)
        EXPECT_EQ(app::RoundHalfEven32(v), r) << v;
    // 3e9 is above 2147483647, the largest 32-bit integer.
    EXPECT_FALSE(app::RoundHalfEven32(3e9));
    EXPECT_FALSE(app::RoundHalfEven32(std::nan("")));
}

struct HeightCase {
    platform::RECT workArea;
    int c, f;
    float twips;
};

// The height is (bottom - top - c) * f; for the second row, 800 - 30 - 18 = 752, times 15 is
// 11280.
TEST(PaletteHeight, WorkAreaLessOneCaption) {
    const HeightCase table[] = {
        {{0, 0, 1280, 776}, 18, 15, (776 - 18) * 15.0f},
        {{0, 30, 1280, 800}, 18, 15, (800 - 30 - 18) * 15.0f}, // task bar at the top
        {{0, 0, 1280, 776}, 18, 10, (776 - 18) * 10.0f},
    };
    for (const HeightCase& h : table)
        EXPECT_EQ(app::PaletteHeightTwips(h.workArea, h.c, h.f), h.twips);
}

TEST(PaletteHeight, OverflowOfTheWorkAreaTermIsAnError) {
    // The height would be 4000000000, already too large for 32 bits before anything is multiplied.
    EXPECT_FALSE(app::PaletteHeightTwips({0, -2000000000, 0, 2000000000}, 18, 15)); // subtraction
    // The height fits, but times 15 it comes to about 3000000000, past the 32-bit limit.
    EXPECT_FALSE(app::PaletteHeightTwips({0, 0, 0, 200000000}, 18, 15));            // product
    // The caption term itself never fails.
    EXPECT_TRUE(app::PaletteHeightTwips({0, 0, 0, 100}, 2000000000, 15));
}

struct StripCase {
    double factor;
    int firstIn; // the left-most column in the strip on a 1280-pixel screen
};

inline void PrintTo(const StripCase& c, std::ostream* os) {
    *os << c.factor;
}

class EdgeStrip : public testing::TestWithParam<StripCase> {};

TEST_P(EdgeStrip, ThresholdLiesTwoThousandTwipsLeftOfTheRightEdge) {
    double f = GetParam().factor;
    // The width is in twips while the column is in pixels. At 15 it is 19200, so the threshold is
    // 17200: column 1147 gives 17205 and is in, 1146 gives 17190 and is out.
    double width = 1280 * f;
    int in = GetParam().firstIn;
    EXPECT_TRUE(app::InEdgeStrip(in, f, width));
    EXPECT_FALSE(app::InEdgeStrip(in - 1, f, width));
    EXPECT_TRUE(app::InEdgeStrip(1279, f, width));
    EXPECT_TRUE(app::InEdgeStrip(1280, f, width)); // a display to the right
    EXPECT_TRUE(app::InEdgeStrip(5000, f, width));
    EXPECT_FALSE(app::InEdgeStrip(-1, f, width)); // a display to the left
}

// 133.33, 166.67 and exactly 200 pixels: at 10 the column at the threshold is in.
INSTANTIATE_TEST_SUITE_P(Factors, EdgeStrip,
                         testing::Values(StripCase{15, 1147}, StripCase{12, 1114},
                                         StripCase{10, 1080}),
                         [](const auto& info) {
                             // The cast drops the decimals, as a test name cannot hold a point;
                             // the factors must therefore differ in their whole part.
                             return "factor" + std::to_string(int(info.param.factor));
                         });

} // namespace
