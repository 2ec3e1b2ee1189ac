// Writes the program file's icon: the running picture, 32 x 32 in 2 colours, as a .ico. Built
// and run on the build machine, from the same pixel rule as the icons the program draws.
#include "resources/icon_pixels.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int n = resources::kIconSize;
constexpr int kRowBytes = n / 8; // 1 bit a pixel, rows of whole 32-bit words already
constexpr std::uint32_t kHeaderBytes = 40, kPaletteBytes = 2 * 4;
constexpr std::uint32_t kImageBytes = kHeaderBytes + kPaletteBytes + 2 * n * kRowBytes;
constexpr std::uint32_t kImageOffset = 6 + 16;

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::vector<std::uint8_t> icoFile() {
    std::vector<std::uint8_t> out;
    // ICONDIR and its one entry.
    put16(out, 0), put16(out, 1), put16(out, 1);
    out.push_back(n), out.push_back(n), out.push_back(2), out.push_back(0);
    put16(out, 1), put16(out, 1), put32(out, kImageBytes), put32(out, kImageOffset);
    // BITMAPINFOHEADER: the height counts the colour rows and the mask's.
    put32(out, kHeaderBytes), put32(out, n), put32(out, 2 * n);
    put16(out, 1), put16(out, 1);
    put32(out, 0), put32(out, 2 * n * kRowBytes), put32(out, 0), put32(out, 0);
    put32(out, 2), put32(out, 0);
    for (int i = 0; i < 2; ++i) { // RGBQUAD: blue, green, red, 0
        resources::Rgb c = resources::kIconColours[i];
        out.push_back(c.b), out.push_back(c.g), out.push_back(c.r), out.push_back(0);
    }
    // Colour rows bottom-up, the leftmost pixel in the highest bit.
    for (int y = n - 1; y >= 0; --y)
        for (int byte = 0; byte < kRowBytes; ++byte) {
            std::uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit)
                if (resources::IconPixel(false, byte * 8 + bit, y) == 1)
                    bits |= static_cast<std::uint8_t>(0x80 >> bit);
            out.push_back(bits);
        }
    // The mask: all zeros, every pixel opaque.
    out.insert(out.end(), static_cast<std::size_t>(n * kRowBytes), 0);
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_ico FILE.ico\n");
        return 2;
    }
    std::vector<std::uint8_t> bytes = icoFile();
    std::FILE* f = std::fopen(argv[1], "wb");
    if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fclose(f)) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
