/*
 * Converts icons with PixmapOf and checks the size of each result and the four bytes of one chosen
 * pixel.
 */
#include "resources/icons.h"
#include "tray/qt/sni_types.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

TEST(SniPixmap, EachPixelIsAlphaRedGreenBlue) {
    QImage translucent(1, 1, QImage::Format_ARGB32);
    // Four different values, so that two swapped channels show. Colours multiplied by alpha would
    // show too: red would be about 100 instead of 200.
    translucent.setPixel(0, 0, qRgba(200, 100, 50, 128));
    struct Case {
        const char* what;
        QImage image;
        int x, y;
        std::array<std::uint8_t, 4> argb;
    } table[] = {
        {"running, black", resources::RunningIcon(), 24, 0, {255, 0, 0, 0}},
        {"running, red", resources::RunningIcon(), 25, 31, {255, 255, 0, 0}},
        {"paused, yellow", resources::PausedIcon(), 0, 0, {255, 255, 255, 0}},
        {"paused, red", resources::PausedIcon(), 31, 15, {255, 255, 0, 0}},
        {"paused, black", resources::PausedIcon(), 5, 15, {255, 0, 0, 0}},
        {"half transparent", translucent, 0, 0, {128, 200, 100, 50}},
    };
    for (const Case& c : table) {
        tray::sni::Pixmap p = tray::sni::PixmapOf(c.image);
        ASSERT_EQ(p.width, c.image.width()) << c.what;
        ASSERT_EQ(p.height, c.image.height()) << c.what;
        // Rows follow each other without padding, which the offset below relies on. In a picture
        // 32 wide, x 25 and y 31 start at byte 4 * (31 * 32 + 25) = 4068.
        ASSERT_EQ(p.argb.size(), 4 * p.width * p.height) << c.what;
        auto at = p.argb.begin() + 4 * (c.y * p.width + c.x);
        EXPECT_EQ((std::array<std::uint8_t, 4>{std::uint8_t(at[0]), std::uint8_t(at[1]),
                                               std::uint8_t(at[2]), std::uint8_t(at[3])}),
                  c.argb)
            << c.what;
    }
}

} // namespace
