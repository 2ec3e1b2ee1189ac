// Windows' own code page 932 tables, fenced by byte classes of our own: the converter alone
// maps 0x80 to U+0080 and takes a few bytes that Windows' table leaves out, and the results
// must equal what the dictionaries read as on Linux.
#include "dictionary/cp932.h"

#include "dictionary/cp932_units.h"

#include <algorithm>
#include <climits>
#include <windows.h>

namespace cp932 {
namespace {

constexpr UINT kCodePage = 932;
using detail::kReplacement;

enum class ByteClass { Single, Lead, Invalid };

ByteClass classOf(unsigned char b) {
    if (b <= 0x7F || (b >= 0xA1 && b <= 0xDF))
        return ByteClass::Single;
    if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC))
        return ByteClass::Lead;
    return ByteClass::Invalid;
}

bool hasInvalidByte(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        ByteClass c = classOf(static_cast<unsigned char>(bytes[i]));
        if (c == ByteClass::Invalid)
            return true;
        if (c == ByteClass::Lead)
            ++i; // the trail byte is the converter's to judge
    }
    return false;
}

// The UTF-16 units of bytes when the converter takes every one of them; -1 otherwise.
int decodeStrict(std::string_view bytes, wchar_t* out, int room) {
    return ::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes.data(),
                                 static_cast<int>(bytes.size()), out, room);
}

// One character at a time: each byte that starts none becomes one U+FFFD, as on Linux.
std::u16string decodeByCharacters(std::string_view bytes) {
    std::u16string out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        auto b = static_cast<unsigned char>(bytes[i]);
        ByteClass c = classOf(b);
        std::size_t len = c == ByteClass::Lead ? 2 : 1;
        wchar_t w[2];
        if (c != ByteClass::Invalid && i + len <= bytes.size() &&
            decodeStrict(bytes.substr(i, len), w, 2) == 1) {
            out.push_back(static_cast<char16_t>(w[0]));
            i += len;
        } else {
            out.push_back(kReplacement);
            ++i;
        }
    }
    return out;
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
    if (bytes.empty())
        return {};
    if (!hasInvalidByte(bytes) && bytes.size() <= static_cast<std::size_t>(INT_MAX)) {
        std::u16string out(bytes.size(), u'\0'); // never more than one unit per byte
        int n = decodeStrict(bytes, reinterpret_cast<wchar_t*>(out.data()),
                             static_cast<int>(out.size()));
        if (n > 0) {
            out.resize(static_cast<std::size_t>(n));
            return out;
        }
    }
    return decodeByCharacters(bytes);
}

char16_t* DecodeInto(std::string_view bytes, char16_t* out) {
    if (bytes.empty())
        return out;
    // A line at a time from the store: straight into its room when the bytes are all valid.
    if (!hasInvalidByte(bytes) && bytes.size() <= static_cast<std::size_t>(INT_MAX)) {
        int n = decodeStrict(bytes, reinterpret_cast<wchar_t*>(out), static_cast<int>(bytes.size()));
        if (n > 0)
            return out + n;
    }
    std::u16string text = decodeByCharacters(bytes);
    return std::copy(text.begin(), text.end(), out);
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
