// Windows' own code page 932 tables, fenced by byte classes of our own: the converter alone
// maps 0x80 to U+0080 and takes a few bytes that Windows' table leaves out, and the results
// must equal what the dictionaries read as on Linux.
#include "dictionary/cp932.h"

#include "dictionary/cp932_units.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <windows.h>

namespace cp932 {
namespace {

constexpr UINT kCodePage = 932;
using detail::kReplacement;

enum class ByteClass { Single, Lead, Invalid };

constexpr ByteClass classOf(unsigned char b) {
    if (b <= 0x7F || (b >= 0xA1 && b <= 0xDF))
        return ByteClass::Single;
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))
        return ByteClass::Lead;
    return ByteClass::Invalid;
}

// A lead byte's second byte is one of these or the pair is no character.
constexpr bool isTrail(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0x80 && b <= 0xFC);
}

// What allPairsWhole asks of each byte, looked up: comparisons branch on every byte of a text
// that mixes kana and ASCII.
enum : std::uint8_t { kSingle = 1, kLead = 2, kTrail = 4 };
constexpr std::array<std::uint8_t, 256> kByteKinds = [] {
    std::array<std::uint8_t, 256> kinds{};
    for (int b = 0; b < 256; ++b) {
        auto u = static_cast<unsigned char>(b);
        ByteClass c = classOf(u);
        kinds[u] = static_cast<std::uint8_t>((c == ByteClass::Single ? kSingle : 0) |
                                             (c == ByteClass::Lead ? kLead : 0) |
                                             (isTrail(u) ? kTrail : 0));
    }
    return kinds;
}();

// Every byte a single character or a lead with its trail: what the converter may take in one
// call. A lead is never taken with a CR or LF, so its line ends stay characters of their own.
bool allPairsWhole(std::string_view bytes) {
    auto p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        std::uint8_t k = kByteKinds[*p++];
        if (k & kSingle)
            continue;
        if (!(k & kLead) || p == end || !(kByteKinds[*p++] & kTrail))
            return false;
    }
    return true;
}

// The UTF-16 units of bytes when the converter takes every one of them; -1 otherwise.
int decodeStrict(std::string_view bytes, wchar_t* out, int room) {
    return ::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                 static_cast<int>(bytes.size()), out, room);
}

// One character at a time: each byte that starts none becomes one U+FFFD, as on Linux.
char16_t* decodeByCharacters(std::string_view bytes, char16_t* out) {
    for (std::size_t i = 0; i < bytes.size();) {
        auto b = static_cast<unsigned char>(bytes[i]);
        ByteClass c = classOf(b);
        std::size_t len = c == ByteClass::Lead ? 2 : 1;
        wchar_t w[2];
        if (c != ByteClass::Invalid && i + len <= bytes.size() &&
            decodeStrict(bytes.substr(i, len), w, 2) == 1) {
            *out++ = static_cast<char16_t>(w[0]);
            i += len;
        } else {
            *out++ = kReplacement;
            ++i;
        }
    }
    return out;
}

// In one call when the converter takes every character, else character by character.
char16_t* decodePart(std::string_view bytes, char16_t* out) {
    if (bytes.empty())
        return out;
    if (allPairsWhole(bytes) && bytes.size() <= static_cast<std::size_t>(INT_MAX)) {
        int n = decodeStrict(bytes, reinterpret_cast<wchar_t*>(out), static_cast<int>(bytes.size()));
        if (n > 0)
            return out + n;
    }
    return decodeByCharacters(bytes, out);
}

// The bytes of one unit when Windows writes it without a stand-in and it reads back as itself.
bool encodeUnit(char16_t c, std::string& out) {
    wchar_t w = static_cast<wchar_t>(c);
    char buf[4];
    BOOL usedDefault = FALSE;
    int n = ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, &w, 1, buf, sizeof buf,
                                  nullptr, &usedDefault);
    if (n <= 0 || usedDefault)
        return false;
    return detail::AppendIfRoundTrip(std::string_view(buf, static_cast<std::size_t>(n)), c, out);
}

} // namespace

std::u16string Decode(std::string_view bytes) {
    std::u16string out(bytes.size(), u'\0'); // never more than one unit per byte
    out.resize(static_cast<std::size_t>(DecodeInto(bytes, out.data()) - out.data()));
    return out;
}

// A whole dictionary in one call of the converter: a call for each line made most of a large
// file's reading under wine.
char16_t* DecodeInto(std::string_view bytes, char16_t* out) {
    if (bytes.empty())
        return out;
    if (bytes.size() <= static_cast<std::size_t>(INT_MAX) && allPairsWhole(bytes)) {
        int n = decodeStrict(bytes, reinterpret_cast<wchar_t*>(out), static_cast<int>(bytes.size()));
        if (n > 0)
            return out + n;
    }
    // A character the converter refuses: a line at a time, so that only the lines that hold
    // one go character by character. Reading resumes at a CR or LF whatever came before it.
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    for (;;) {
        const char* lineEnd = std::find_if(p, end, [](char c) { return c == '\r' || c == '\n'; });
        out = decodePart(std::string_view(p, static_cast<std::size_t>(lineEnd - p)), out);
        if (lineEnd == end)
            return out;
        *out++ = static_cast<char16_t>(*lineEnd);
        p = lineEnd + 1;
    }
}

Encoded Encode(std::u16string_view text) {
    // The whole text in one call when Windows writes every unit as it is and it reads back the
    // same; a compatibility form, a refused or a one-way character sends it unit by unit.
    if (!text.empty() && text.size() <= static_cast<std::size_t>(INT_MAX / 2)) {
        Encoded e;
        e.bytes.resize(text.size() * 2);
        BOOL usedDefault = FALSE;
        int n = ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS,
                                      reinterpret_cast<const wchar_t*>(text.data()),
                                      static_cast<int>(text.size()), e.bytes.data(),
                                      static_cast<int>(e.bytes.size()), nullptr, &usedDefault);
        if (n > 0 && !usedDefault) {
            e.bytes.resize(static_cast<std::size_t>(n));
            if (Decode(e.bytes) == text) {
                e.ok = true;
                return e;
            }
        }
    }
    return detail::EncodeByUnits(text, encodeUnit);
}

} // namespace cp932
