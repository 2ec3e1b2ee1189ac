#include "dictionary/store.h"

#include "dictionary/detail.h"

#include <algorithm>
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
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view(":<>\"|?*").find(c) != std::string_view::npos)
            return false;
    return name.back() != '.' && name.back() != ' ' && !isDeviceName(name);
}
#endif

} // namespace

namespace detail {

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

} // namespace detail

namespace {

// The lines in the file's encoding and with its line ends; refused when the file would grow
// past the size bound.
detail::Addition additionOf(std::string_view name, std::vector<std::u16string_view> lines) {
    return [name, lines = std::move(lines)](std::string_view bytes) -> Result<std::string> {
        Result<std::string> added = detail::LinesToAppend(bytes, lines);
        if (!added)
            return added.error();
        if (bytes.size() + added.value().size() > detail::kMaxFileBytes)
            return Error{"辞書" + quoted(name) + "はこれ以上大きくできません (" +
                         std::to_string(detail::kMaxFileBytes >> 20) + " MB まで)"};
        return added;
    };
}

} // namespace

Status CheckAppend(const std::string& folder, std::string_view name, std::u16string_view text) {
    if (Status s = CheckName(name); !s)
        return s.error();
    Result<std::string> bytes = detail::ReadForAppend(folder, name);
    if (!bytes)
        return bytes.error();
    // What the append itself would add, so that every refusal of its own is found here.
    Result<std::string> added = additionOf(name, {text})(bytes.value());
    if (!added)
        return added.error();
    return Ok{};
}

// The text as it stands, line ends and all: what callers that split nothing have always had.
Status AppendEntry(const std::string& folder, std::string_view name, std::u16string_view text) {
    if (Status s = CheckName(name); !s)
        return s.error();
    return detail::AppendWith(folder, name, additionOf(name, {text}));
}

Status AppendEntries(const std::string& folder, std::string_view name,
                     const std::vector<std::u16string>& lines) {
    if (Status s = CheckName(name); !s)
        return s.error();
    for (const std::u16string& line : lines)
        if (line.find_first_of(u"\r\n") != std::u16string::npos)
            return Error{"改行を含む行は 1 行として書けません"};
    if (lines.empty())
        return Ok{};
    return detail::AppendWith(
        folder, name,
        additionOf(name, std::vector<std::u16string_view>(lines.begin(), lines.end())));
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

} // namespace dictionary
