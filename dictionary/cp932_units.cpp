#include "dictionary/cp932_units.h"

namespace cp932::detail {
namespace {

// Input methods on Linux, and text from other programs, carry these where Windows' table has
// the full-width forms; Windows' own converter refuses them.
struct Compat {
    char16_t from;
    unsigned char lead, trail;
};
constexpr Compat kCompat[] = {
    {0x301C, 0x81, 0x60}, {0x2016, 0x81, 0x61}, {0x2212, 0x81, 0x7C},
    {0x00A2, 0x81, 0x91}, {0x00A3, 0x81, 0x92}, {0x00AC, 0x81, 0xCA},
};

} // namespace

bool EncodeCompat(char16_t c, std::string& out) {
    for (const Compat& m : kCompat) {
        if (m.from == c) {
            out.push_back(static_cast<char>(m.lead));
            out.push_back(static_cast<char>(m.trail));
            return true;
        }
    }
    return false;
}

char32_t CharacterAt(std::u16string_view text, std::size_t i) {
    char16_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF)
        return 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
    return c;
}

bool AppendIfRoundTrip(std::string_view bytes, char16_t c, std::string& out) {
    std::u16string back = Decode(bytes);
    if (back.size() != 1 || back[0] != c)
        return false;
    out.append(bytes);
    return true;
}

} // namespace cp932::detail

namespace cp932 {

std::u16string Decode(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0'); // never more than one unit per byte
    out.resize(static_cast<std::size_t>(DecodeInto(bytes, out.data()) - out.data()));
    return out;
}

} // namespace cp932
