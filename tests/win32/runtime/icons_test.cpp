/*
 * Makes the icon for each of its two states and compares it, pixel by pixel, with the drawing rule
 * in resources. pixelsOf brings the colour bitmap and the mask to one layout, so a single index
 * reads both.
 */
#include "resources/icon_pixels.h"

#include "runtime/win32/icons.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr int n = resources::kIconSize;

// The bitmap's pixels as top-down 32-bit 0x00RRGGBB.
std::vector<std::uint32_t> pixelsOf(HBITMAP bitmap) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = n;
    // A negative height asks for the top row first, so pixel x, y is at y * n + x.
    info.bmiHeader.biHeight = -n;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Filled with a value that is not zero, so a mask pixel left unwritten would not pass for an
    // opaque one.
    std::vector<std::uint32_t> pixels(n * n, 0xDEADBEEF);
    HDC dc = GetDC(nullptr);
    int rows = GetDIBits(dc, bitmap, 0, n, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    // Fewer rows than asked for is a failure; the empty result stops the test at its size check,
    // before it is indexed.
    if (rows != n)
        pixels.clear();
    return pixels;
}

class IconPixels : public ::testing::TestWithParam<bool> {};

TEST_P(IconPixels, AreThePixelRulesAndFullyOpaque) {
    bool paused = GetParam();
    HICON icon = runtime::win32::MakeIcon(paused);
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    std::vector<std::uint32_t> colour = pixelsOf(info.hbmColor);
    std::vector<std::uint32_t> mask = pixelsOf(info.hbmMask);
    ASSERT_EQ(colour.size(), std::size_t(n * n));
    ASSERT_EQ(mask.size(), std::size_t(n * n));
    int wrong = 0;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            resources::Rgb c = resources::kIconColours[resources::IconPixel(paused, x, y)];
            std::uint32_t want = std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
            std::uint32_t got = colour[y * n + x] & 0xFFFFFF;
            // A set mask bit would show the screen through the pixel.
            if (got != want || (mask[y * n + x] & 0xFFFFFF) != 0) {
                // Reports the first five and counts the rest.
                if (++wrong <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << got
                                  << " mask " << mask[y * n + x] << ", wanted " << want;
            }
        }
    EXPECT_EQ(wrong, 0);
    // GetIconInfo hands out copies of both bitmaps, which the caller must delete as well as the
    // icon.
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
}

INSTANTIATE_TEST_SUITE_P(RunningAndPaused, IconPixels, ::testing::Bool());

} // namespace
