#pragma once

#include <string>
#include <string_view>

namespace cp932 {

// Every byte that does not start a valid character becomes U+FFFD; decoding never stops early.
std::u16string Decode(std::string_view bytes);

// The same, written at out, which has room for bytes.size() units (never more are needed);
// returns the end of what was written.
char16_t* DecodeInto(std::string_view bytes, char16_t* out);

struct Encoded {
    bool ok = false;
    std::string bytes;    // complete only when ok
    char32_t refused = 0; // the first character code page 932 cannot hold
};

// Never substitutes: a character outside the code page fails the whole text.
Encoded Encode(std::u16string_view text);

} // namespace cp932
