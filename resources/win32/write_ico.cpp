// Writes the program file's icon: the running picture as a .ico of 32-bit images at every size
// Windows asks for (16 to 256 pixels), each drawn from the same pixel rule as the icons the
// program makes. Built and run on the build machine.
#include "resources/icon_pixels.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr std::array<int, 8> kSizes{16, 20, 24, 32, 40, 48, 64, 256};
constexpr std::uint32_t kHeaderBytes = 40, kDirBytes = 6, kEntryBytes = 16;

void put16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The AND mask's rows are whole 32-bit words.
constexpr std::uint32_t maskRowBytes(int n) {
    return static_cast<std::uint32_t>((n + 31) / 32 * 4);
}
constexpr std::uint32_t imageBytes(int n) {
    auto side = static_cast<std::uint32_t>(n);
    return kHeaderBytes + side * side * 4 + side * maskRowBytes(n);
}

// One image: a BITMAPINFOHEADER whose height counts the colour rows and the mask's, the
// colour rows bottom-up as blue, green, red, alpha, and a mask of zeros (every pixel opaque).
void image(std::vector<std::uint8_t>& out, int n) {
    auto side = static_cast<std::uint32_t>(n);
    put32(out, kHeaderBytes), put32(out, side), put32(out, 2 * side);
    put16(out, 1), put16(out, 32);
    put32(out, 0), put32(out, imageBytes(n) - kHeaderBytes), put32(out, 0), put32(out, 0);
    put32(out, 0), put32(out, 0);
    for (int y = n - 1; y >= 0; --y)
        for (int x = 0; x < n; ++x) {
            // The pixel of the 32 x 32 rule that this one covers.
            int sx = x * resources::kIconSize / n, sy = y * resources::kIconSize / n;
            resources::Rgb c = resources::kIconColours[resources::IconPixel(false, sx, sy)];
            out.push_back(c.b), out.push_back(c.g), out.push_back(c.r), out.push_back(0xFF);
        }
    out.insert(out.end(), side * maskRowBytes(n), 0);
}

std::vector<std::uint8_t> icoFile() {
    std::vector<std::uint8_t> out;
    put16(out, 0), put16(out, 1), put16(out, kSizes.size());
    std::uint32_t offset = kDirBytes + kEntryBytes * kSizes.size();
    for (int n : kSizes) {
        // ICONDIRENTRY: 0 stands for 256; no palette; one plane of 32 bits.
        out.push_back(static_cast<std::uint8_t>(n & 0xFF));
        out.push_back(static_cast<std::uint8_t>(n & 0xFF));
        out.push_back(0), out.push_back(0);
        put16(out, 1), put16(out, 32), put32(out, imageBytes(n)), put32(out, offset);
        offset += imageBytes(n);
    }
    for (int n : kSizes)
        image(out, n);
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
