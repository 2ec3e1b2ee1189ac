#include "dictionary/store.h"

#include "dictionary/detail.h"
#include "dictionary/names.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <utility>

namespace dictionary {
namespace {

using detail::quoted;

#ifdef _WIN32
constexpr char kSeparator = '\\';
#else
constexpr char kSeparator = '/';
#endif

std::string codePoint(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

#ifdef _WIN32
bool equalsAsciiNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Windows opens a device for these whatever follows the first dot, and for trailing spaces
// before it.
bool isDeviceName(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ')
        base.remove_suffix(1);
    for (std::string_view device : {"con", "prn", "aux", "nul"})
        if (equalsAsciiNoCase(base, device))
            return true;
    if (base.size() == 4 && base[3] >= '1' && base[3] <= '9')
        for (std::string_view port : {"com", "lpt"})
            if (equalsAsciiNoCase(base.substr(0, 3), port))
                return true;
    return false;
}

// A colon names a stream of a file, these others a pattern or nothing at all; Windows drops a
// trailing dot or space, so the name would be another file's.
bool isWindowsFileName(std::string_view name) {
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view(":<>\"|?*").find(c) !=
                                                        std::string_view::npos)
            return false;
    return name.back() != '.' && name.back() != ' ' && !isDeviceName(name);
}
#endif

} // namespace

namespace detail {

Error RefusedText(const cp932::Encoded& enc) {
    std::string c;
    AppendUtf8(c, enc.refused);
    return Error{"文字" + quoted(c) + " (" + codePoint(enc.refused) +
                 ") は辞書の文字コード (Shift_JIS) で書けません"};
}

Result<std::string> EncodeForAppend(std::string_view name, std::u16string_view text) {
    if (Status s = CheckName(name); !s)
        return s.error();
    cp932::Encoded enc = cp932::Encode(text);
    if (!enc.ok)
        return RefusedText(enc);
    return std::move(enc.bytes);
}

Result<std::string> EncodeLinesForAppend(std::string_view name,
                                         const std::vector<std::u16string>& lines) {
    if (Status s = CheckName(name); !s)
        return s.error();
    std::string block;
    for (const std::u16string& line : lines) {
        if (line.find_first_of(u"\r\n") != std::u16string::npos)
            return Error{"改行を含む行は 1 行として書けません"};
        cp932::Encoded enc = cp932::Encode(line);
        if (!enc.ok)
            return RefusedText(enc);
        if (&line != &lines.front())
            block += "\r\n";
        block += enc.bytes;
    }
    return block;
}

Error TooLarge(std::string_view name) {
    return Error{"辞書" + quoted(name) + "は大きすぎるので読みません (" +
                 std::to_string(kMaxFileBytes >> 20) + " MB まで)"};
}

Status CheckSize(std::string_view name, std::uint64_t size) {
    if (size > kMaxFileBytes)
        return TooLarge(name);
    return Ok{};
}

Error Changing(std::string_view name) {
    return Error{"辞書" + quoted(name) + "は書き込みの間にほかのプログラムに変えられ続けました"};
}

bool LastLineOpen(std::string_view tail) {
    if (tail.empty())
        return false;
    if (tail.back() == '\r')
        return false;
    return !(tail.size() >= 2 && tail.substr(tail.size() - 2) == "\r\n");
}

std::string LineToAppend(bool lastLineOpen, std::string_view encoded) {
    std::string line;
    line.reserve(encoded.size() + 4);
    if (lastLineOpen)
        line += "\r\n";
    line += encoded;
    line += "\r\n";
    return line;
}

} // namespace detail

namespace {

// The addition for block (lines joined by line ends), behind a line end of its own when the
// file's last line is open; refused when the file would grow past the size bound.
detail::Addition additionOf(std::string_view name, std::string block) {
    return [name, block = std::move(block)](std::string_view bytes) -> Result<std::string> {
        std::string line = detail::LineToAppend(detail::LastLineOpen(bytes.substr(
                                                    bytes.size() - std::min<size_t>(bytes.size(), 2))),
                                                block);
        if (bytes.size() + line.size() > detail::kMaxFileBytes)
            return Error{"辞書" + quoted(name) + "はこれ以上大きくできません (" +
                         std::to_string(detail::kMaxFileBytes >> 20) + " MB まで)"};
        return line;
    };
}

} // namespace

Status CheckAppend(const std::string& folder, std::string_view name, std::u16string_view text) {
    if (Status s = CheckName(name); !s)
        return s.error();
    Result<std::string> bytes = detail::ReadForAppend(folder, name);
    if (!bytes)
        return bytes.error();
    Result<std::string> encoded = detail::EncodeForAppend(name, text);
    if (!encoded)
        return encoded.error();
    return Ok{};
}

Status AppendEntry(const std::string& folder, std::string_view name, std::u16string_view text) {
    Result<std::string> encoded = detail::EncodeForAppend(name, text);
    if (!encoded)
        return encoded.error();
    return detail::AppendWith(folder, name, additionOf(name, std::move(encoded).value()));
}

Status AppendEntries(const std::string& folder, std::string_view name,
                     const std::vector<std::u16string>& lines) {
    Result<std::string> block = detail::EncodeLinesForAppend(name, lines);
    if (!block)
        return block.error();
    if (lines.empty())
        return Ok{};
    return detail::AppendWith(folder, name, additionOf(name, std::move(block).value()));
}

std::string FolderPath(std::string_view programDir) {
    std::string path(programDir);
    if (path.empty() || path.back() != kSeparator)
        path += kSeparator;
    path += kFolderName;
    if (path.back() != kSeparator)
        path += kSeparator;
    return path;
}

bool IsDictionaryName(std::string_view fileName) {
    // ".dic" is ASCII, so comparing the last four bytes compares the last four characters.
    return fileName.size() >= kSuffix.size() &&
           fileName.substr(fileName.size() - kSuffix.size()) == kSuffix;
}

std::vector<std::string> DictionaryNames(const std::vector<std::string>& files) {
    std::vector<std::string> names;
    std::copy_if(files.begin(), files.end(), std::back_inserter(names), IsDictionaryName);
    return names;
}

Status CheckName(std::string_view name) {
    bool plain = !name.empty() && name != "." && name != ".." &&
                 name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
#ifdef _WIN32
    plain = plain && isWindowsFileName(name);
#endif
    if (!plain)
        return Error{"辞書名" + quoted(name) + "はファイル名として使えません"};
    return Ok{};
}

// One pass over the bytes: code page 932 never uses CR or LF inside a character, so each line
// is found in the bytes and decoded straight into the entries' text.
Entries detail::EntriesFromBytes(std::string_view bytes) {
    Entries entries;
    char16_t* out = entries.Room(bytes.size()); // never more units than bytes
    const char* p = bytes.data();
    const char* end = p + bytes.size();
    while (p < end) {
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', size_t(end - p)));
        const char* lineEnd = cr ? cr : end;
        out = cp932::DecodeInto(std::string_view(p, size_t(lineEnd - p)), out);
        entries.EndEntry(out);
        if (!cr)
            break;
        p = cr + 1;
        if (p < end && *p == '\n')
            ++p;
    }
    entries.Trim();
    return entries;
}

} // namespace dictionary
