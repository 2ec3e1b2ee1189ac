#pragma once

#include "dictionary/cp932.h"

#include <string>
#include <string_view>

// What both code page converters share: the walk over bytes through a table of what the
// system's converter makes of each byte and pair, the compatibility forms and the walk over a
// text's units that fails the whole text at its first refused character.
namespace cp932::detail {

inline constexpr char16_t kReplacement = 0xFFFD;

enum class ByteKind : unsigned char { Invalid, Single, Lead };

// Through a table with kind(b), single(b) and row(lead)[trail] (0 where the pair is no
// character): each byte that starts no character becomes one U+FFFD, and reading resumes right
// after it, at what may be a character.
template <class Table> char16_t* DecodeWith(Table& table, std::string_view bytes, char16_t* out) {
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        unsigned char b = *p;
        ByteKind kind = table.kind(b);
        if (kind == ByteKind::Single) {
            *out++ = table.single(b);
            ++p;
            continue;
        }
        if (kind == ByteKind::Lead && end - p >= 2) {
            if (char16_t pair = table.row(b)[p[1]]) {
                *out++ = pair;
                p += 2;
                continue;
            }
        }
        *out++ = kReplacement;
        ++p;
    }
    return out;
}

// Writes the full-width code for a compatibility form; false for any other unit.
bool EncodeCompat(char16_t c, std::string& out);

// The character that starts at text[i]: a surrogate pair as one code point.
char32_t CharacterAt(std::u16string_view text, std::size_t i);

// Appends bytes, the code of c, when they read back as c alone: some codes map one way only
// (U+00A5 to 0x5C, for one), and only an exact round trip counts as held by the code page.
bool AppendIfRoundTrip(std::string_view bytes, char16_t c, std::string& out);

inline bool IsSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// ASCII and the compatibility forms here, surrogates refused here; every other unit is
// encodeUnit's to write or refuse.
template <class EncodeUnit>
Encoded EncodeByUnits(std::u16string_view text, EncodeUnit&& encodeUnit) {
    Encoded e;
    e.bytes.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t c = text[i];
        if (c < 0x80) {
            e.bytes.push_back(static_cast<char>(c));
            continue;
        }
        if (EncodeCompat(c, e.bytes))
            continue;
        if (!IsSurrogate(c) && encodeUnit(c, e.bytes))
            continue;
        e.bytes.clear();
        e.refused = CharacterAt(text, i);
        return e;
    }
    e.ok = true;
    return e;
}

} // namespace cp932::detail
