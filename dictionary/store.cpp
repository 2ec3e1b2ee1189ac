#include "dictionary/store.h"

#include "dictionary/cp932.h"
#include "dictionary/names.h"
#include "dictionary/sys.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dictionary {
namespace {

using detail::Fd;
using detail::quoted;
using detail::sysError;
using detail::writeAll;

constexpr char kSeparator = '/';

std::string utf8(char32_t c) {
    std::string s;
    AppendUtf8(s, c);
    return s;
}

std::string codePoint(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    return buf;
}

// Leaves no half-written line behind; if even that fails there is nothing more to try.
void rollBack(int fd, off_t size) {
    if (::ftruncate(fd, size) != 0)
        return;
}

// True when the file has bytes and they do not end in CR (alone or followed by LF).
Result<bool> lastLineOpen(int fd, off_t size) {
    if (size == 0)
        return false;
    unsigned char tail[2] = {0, 0};
    off_t from = size >= 2 ? size - 2 : 0;
    size_t want = static_cast<size_t>(size - from);
    ssize_t n = ::pread(fd, tail, want, from);
    if (n != static_cast<ssize_t>(want))
        return Error{"辞書ファイルの末尾を読めませんでした"};
    unsigned char last = tail[want - 1];
    if (last == '\r')
        return false;
    if (last == '\n' && want == 2 && tail[0] == '\r')
        return false;
    return true;
}

// One line per call, in order: CR or CR LF ends a line, a lone LF stays in it.
template <class Char, class Fn> void forEachLine(std::basic_string_view<Char> text, Fn&& fn) {
    size_t start = 0;
    while (start < text.size()) {
        size_t cr = text.find(Char('\r'), start);
        if (cr == text.npos) {
            fn(text.substr(start));
            break;
        }
        fn(text.substr(start, cr - start));
        start = cr + 1;
        if (start < text.size() && text[start] == Char('\n'))
            ++start;
    }
}

} // namespace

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

Result<std::vector<std::string>> ListFolder(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return sysError("辞書フォルダ" + quoted(folder) + "を開けませんでした", errno);
    std::vector<std::string> names;
    while (dirent* e = ::readdir(dir)) {
        std::string_view name(e->d_name);
        if (name.empty() || name.front() == '.')
            continue;
        struct stat st;
        if (::fstatat(::dirfd(dir), e->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode))
            continue;
        names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> DictionaryNames(const std::vector<std::string>& files) {
    std::vector<std::string> names;
    std::copy_if(files.begin(), files.end(), std::back_inserter(names), IsDictionaryName);
    return names;
}

Status CheckName(std::string_view name) {
    bool plain = !name.empty() && name != "." && name != ".." &&
                 name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
    if (!plain)
        return Error{"辞書名" + quoted(name) + "はファイル名として使えません"};
    return Ok{};
}

std::vector<std::u16string> SplitEntries(std::u16string_view text) {
    std::vector<std::u16string> entries;
    forEachLine(text, [&](std::u16string_view line) { entries.emplace_back(line); });
    return entries;
}

Result<std::vector<std::u16string>> ReadDictionary(const std::string& folder,
                                                   std::string_view name) {
    if (Status s = CheckName(name); !s)
        return s.error();
    std::string path = folder + std::string(name);
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return sysError("辞書" + quoted(name) + "を開けませんでした", errno);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Error{"辞書" + quoted(name) + "はファイルではありません"};
    std::string bytes;
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    for (;;) {
        if (got == bytes.size())
            bytes.resize(bytes.size() + 65536);
        ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return sysError("辞書" + quoted(name) + "を読めませんでした", errno);
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    // One iconv pass over the whole file is faster than one per line; the bytes go before the
    // text is cut into its entries.
    std::u16string text = cp932::Decode(bytes);
    std::string().swap(bytes);
    return SplitEntries(text);
}

Status AppendEntry(const std::string& folder, std::string_view name, std::u16string_view text) {
    if (Status s = CheckName(name); !s)
        return s;
    cp932::Encoded enc = cp932::Encode(text);
    if (!enc.ok)
        return Error{"文字" + quoted(utf8(enc.refused)) + " (" + codePoint(enc.refused) +
                     ") は辞書の文字コード (Shift_JIS) で書けません"};
    std::string path = folder + std::string(name);
    Fd fd(::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    if (fd.get() < 0)
        return sysError("辞書" + quoted(name) + "に書き込めませんでした", errno);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Error{"辞書" + quoted(name) + "はファイルではありません"};
    Result<bool> open = lastLineOpen(fd.get(), st.st_size);
    if (!open)
        return open.error();
    std::string line;
    // Otherwise the new entry would join the old last line and corrupt both.
    if (open.value())
        line += "\r\n";
    line += enc.bytes;
    line += "\r\n";
    if (!writeAll(fd.get(), line)) {
        int err = errno;
        rollBack(fd.get(), st.st_size);
        return sysError("辞書" + quoted(name) + "に書き込めませんでした", err);
    }
    if (::fsync(fd.get()) != 0) {
        int err = errno;
        rollBack(fd.get(), st.st_size);
        return sysError("辞書" + quoted(name) + "を保存できませんでした", err);
    }
    if (::close(fd.release()) != 0)
        return sysError("辞書" + quoted(name) + "を保存できませんでした", errno);
    return Ok{};
}

} // namespace dictionary
