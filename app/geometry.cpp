/*
 * Rounds twips factors and derives the palette's height and edge strip from them, giving no value
 * where 32-bit arithmetic would overflow.
 */
#include "app/geometry.h"

#include <cfenv>
#include <cmath>
#include <limits>

namespace app {

std::optional<std::int32_t> RoundHalfEven32(double v) {
    if (!std::isfinite(v))
        return std::nullopt;
    double r = std::nearbyint(v); // the default rounding mode sends halves to even
    if (r < std::numeric_limits<std::int32_t>::min() ||
        r > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(r);
}

std::optional<float> PaletteHeightTwips(const platform::RECT& workArea, std::int32_t c,
                                        std::int32_t f) {
    std::int32_t rows = 0, twips = 0;
    if (__builtin_sub_overflow(workArea.bottom, workArea.top, &rows))
        return std::nullopt;
    if (__builtin_mul_overflow(rows, f, &twips))
        return std::nullopt;
    return static_cast<float>(static_cast<double>(twips) - static_cast<double>(c) * f);
}

bool InEdgeStrip(std::int32_t x, double twipsPerPixelX, double screenWidthTwips) {
    // A factor of 0 makes t NaN on a screen of positive width, so no x counts as inside.
    std::int32_t f = RoundHalfEven32(twipsPerPixelX).value_or(0);
    // With f 15 and a width of 28800, t is 1920 - 133.33 = 1786.67, so x 1787 is inside and 1786
    // is not.
    double t = screenWidthTwips / f - static_cast<double>(kPaletteTwips) / f;
    return x >= t;
}

} // namespace app
