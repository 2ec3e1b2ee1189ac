#pragma once

#include <array>
#include <cstdint>
#include <cstdlib>

// The two pictures as colour indices, for every toolkit: the rule is kept in one place.
namespace resources {

inline constexpr int kIconSize = 32;

struct Rgb {
    std::uint8_t r, g, b;
};
inline constexpr Rgb kBlack{0, 0, 0}, kRed{255, 0, 0}, kYellow{255, 255, 0};
inline constexpr int kRedFrom = 25;
inline constexpr int kCrossHalfWidth = 2;
// Index 0 black, 1 red, 2 yellow.
inline constexpr std::array<Rgb, 3> kIconColours{kBlack, kRed, kYellow};

// Columns 0-24 black, 25-31 red; crossed out corner to corner in yellow when paused.
constexpr int IconPixel(bool paused, int x, int y) {
    bool onCross = (x > y ? x - y : y - x) <= kCrossHalfWidth ||
                   (x + y > kIconSize - 1 ? x + y - (kIconSize - 1) : (kIconSize - 1) - x - y) <=
                       kCrossHalfWidth;
    return paused && onCross ? 2 : x >= kRedFrom ? 1 : 0;
}

} // namespace resources
