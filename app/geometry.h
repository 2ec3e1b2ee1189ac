#pragma once

#include "platform/desktop.h"

#include <cstdint>
#include <optional>

namespace app {

inline constexpr std::int32_t kPaletteTwips = 2000; // the palette's width and the edge strip's

// To the nearest integer, a half to the even neighbour; none when outside 32 bits.
std::optional<std::int32_t> RoundHalfEven32(double v);

// (bottom - top) * f in 32-bit arithmetic, where an overflow is an error, less c * f.
std::optional<float> PaletteHeightTwips(const platform::RECT& workArea, std::int32_t c,
                                        std::int32_t f);

// x >= W / f - 2000 / f, with f the rounded factor; only x counts.
bool InEdgeStrip(std::int32_t x, double twipsPerPixelX, double screenWidthTwips);

} // namespace app
