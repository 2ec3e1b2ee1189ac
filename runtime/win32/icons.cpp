#include "resources/icon_pixels.h"

#include "runtime/win32/icons.h"

#include <cstdint>
#include <vector>

namespace runtime::win32 {

::HICON MakeIcon(bool paused) {
    constexpr int n = resources::kIconSize;
    // Top-down 32-bit pixels, 0x00RRGGBB: the colour bitmap's rows as CreateBitmap takes them.
    std::vector<std::uint32_t> colour(std::size_t{n} * n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            resources::Rgb c = resources::kIconColours[resources::IconPixel(paused, x, y)];
            colour[y * n + x] = std::uint32_t(c.r) << 16 | std::uint32_t(c.g) << 8 | c.b;
        }
    // A mask of zeros: every pixel opaque, shown in its colour.
    std::vector<std::uint8_t> mask(n * n / 8, 0);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = CreateBitmap(n, n, 1, 32, colour.data());
    info.hbmMask = CreateBitmap(n, n, 1, 1, mask.data());
    ::HICON icon = info.hbmColor && info.hbmMask ? CreateIconIndirect(&info) : nullptr;
    // The icon holds copies of both bitmaps.
    if (info.hbmColor)
        DeleteObject(info.hbmColor);
    if (info.hbmMask)
        DeleteObject(info.hbmMask);
    return icon;
}

} // namespace runtime::win32
