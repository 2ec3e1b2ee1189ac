#pragma once

#include "dictionary/cp932.h"

#include <string>
#include <string_view>

// What both code page converters share: the compatibility forms and the walk over a text's
// units that fails the whole text at its first refused character.
namespace cp932::detail {

inline constexpr char16_t kReplacement = 0xFFFD;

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
