// The dictionary file format, on both systems: which encoding a file's bytes are in, where its
// lines end, and the bytes an append adds to it.
#include "dictionary/detail.h"
#include "dictionary/names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace dictionary::detail {
namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr char16_t kReplacement = 0xFFFD;

// The length of the well-formed UTF-8 character at bytes[i] and its code point; 0 when none
// starts there (overlong forms, surrogates and what lies past U+10FFFF are none).
std::size_t utf8At(std::string_view bytes, std::size_t i, char32_t& c) {
    auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
        c = b;
        return 1;
    }
    std::size_t more = (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : 0;
    if (more == 0 || bytes.size() - i <= more)
        return 0;
    c = b & (0x3F >> more);
    for (std::size_t k = 1; k <= more; ++k) {
        auto t = static_cast<unsigned char>(bytes[i + k]);
        if ((t & 0xC0) != 0x80)
            return 0;
        c = (c << 6) | (t & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    if (c < kLeast[more] || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
        return 0;
    return more + 1;
}

// Well-formed UTF-8 with at least one character past ASCII: what no code page 932 text of any
// length is likely to be, since its two-byte characters almost never form UTF-8 sequences.
bool isUtf8Text(std::string_view bytes) {
    bool beyondAscii = false;
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t c;
        std::size_t n = utf8At(bytes, i, c);
        if (n == 0)
            return false;
        beyondAscii = true;
        i += n;
    }
    return beyondAscii;
}

// Every byte that starts no well-formed character becomes U+FFFD, as in code page 932; out has
// room for bytes.size() units, which UTF-8 never needs more of.
char16_t* decodeUtf8Into(std::string_view bytes, char16_t* out) {
    for (std::size_t i = 0; i < bytes.size();) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) {
            *out++ = static_cast<char16_t>(bytes[i++]);
            continue;
        }
        char32_t c;
        std::size_t n = utf8At(bytes, i, c);
        if (n == 0) {
            *out++ = kReplacement;
            ++i;
            continue;
        }
        if (c >= 0x10000) {
            *out++ = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            *out++ = static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            *out++ = static_cast<char16_t>(c);
        }
        i += n;
    }
    return out;
}

std::string codePoint(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

Error refused(char32_t c, std::string_view encoding) {
    std::string shown;
    AppendUtf8(shown, c);
    return Error{"文字" + quoted(shown) + " (" + codePoint(c) + ") は辞書の文字コード (" +
                 std::string(encoding) + ") で書けません"};
}

// UTF-8 holds every character; only a lone surrogate, which is none, is refused.
Result<std::string> encodeUtf8(std::u16string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        char16_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF)
            ++i;
        else if (u >= 0xD800 && u <= 0xDFFF)
            return refused(u, "UTF-8");
    }
    return ToUtf8(text);
}

} // namespace

Layout LayoutOf(std::string_view bytes) {
    Layout layout;
    if (bytes.substr(0, kBom.size()) == kBom) {
        layout.encoding = Encoding::Utf8;
        layout.bom = kBom.size();
    } else if (isUtf8Text(bytes)) {
        layout.encoding = Encoding::Utf8;
    }
    // A mark alone is no line.
    std::string_view text = bytes.substr(layout.bom);
    layout.lastLineOpen = LastLineOpen(text);
    if (std::size_t at = text.find_first_of("\r\n"); at != std::string_view::npos)
        layout.lineEnd = text[at] == '\n'                               ? "\n"
                         : at + 1 < text.size() && text[at + 1] == '\n' ? "\r\n"
                                                                        : "\r";
    return layout;
}

Error RefusedText(const cp932::Encoded& enc) {
    return refused(enc.refused, "Shift_JIS");
}

Result<std::string> EncodeIn(Encoding encoding, std::u16string_view text) {
    if (encoding == Encoding::Utf8)
        return encodeUtf8(text);
    cp932::Encoded enc = cp932::Encode(text);
    if (!enc.ok)
        return RefusedText(enc);
    return std::move(enc.bytes);
}

bool LastLineOpen(std::string_view bytes) {
    return !bytes.empty() && bytes.back() != '\r' && bytes.back() != '\n';
}

Result<std::string> LinesToAppend(std::string_view bytes,
                                  const std::vector<std::u16string_view>& lines) {
    Layout layout = LayoutOf(bytes);
    std::string added;
    if (layout.lastLineOpen)
        added += layout.lineEnd;
    for (std::u16string_view line : lines) {
        Result<std::string> encoded = EncodeIn(layout.encoding, line);
        if (!encoded)
            return encoded.error();
        added += encoded.value();
        added += layout.lineEnd;
    }
    return added;
}

// One pass over the bytes: neither code page 932 nor UTF-8 uses CR or LF inside a character,
// so each line is found in the bytes and decoded straight into the entries' text. CR LF, LF
// and CR each end a line, whatever the file's first line end was: editors mix them.
Entries EntriesFromBytes(std::string_view bytes) {
    Layout layout = LayoutOf(bytes);
    bytes.remove_prefix(layout.bom);
    Entries entries;
    char16_t* out = entries.Room(bytes.size()); // never more units than bytes
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* lineEnd = std::find_if(p, end, [](char c) { return c == '\r' || c == '\n'; });
        std::string_view line(p, size_t(lineEnd - p));
        out = layout.encoding == Encoding::Utf8 ? decodeUtf8Into(line, out)
                                                : cp932::DecodeInto(line, out);
        entries.EndEntry(out);
        if (lineEnd == end)
            break;
        p = lineEnd + 1;
        if (*lineEnd == '\r' && p < end && *p == '\n')
            ++p;
    }
    entries.Trim();
    return entries;
}

} // namespace dictionary::detail
