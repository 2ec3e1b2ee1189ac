#include "dictionary/store.h"

#include "dictionary/cp932.h"
#include "dictionary/detail.h"
#include "dictionary/posix/sys.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace dictionary {
namespace {

using detail::Fd;
using detail::quoted;
using detail::sysError;
using detail::writeAll;

// True when the file has bytes and they do not end in CR (alone or followed by LF).
Result<bool> lastLineOpen(int fd, off_t size) {
    if (size == 0)
        return false;
    char tail[2] = {0, 0};
    off_t from = size >= 2 ? size - 2 : 0;
    size_t want = static_cast<size_t>(size - from);
    if (::pread(fd, tail, want, from) != static_cast<ssize_t>(want))
        return Error{"辞書ファイルの末尾を読めませんでした"};
    return detail::LastLineOpen(std::string_view(tail, want));
}

// Leaves no half-written line behind; if even that fails there is nothing more to try.
void rollBack(int fd, off_t size) {
    if (::ftruncate(fd, size) != 0)
        return;
}

// The file's bytes whole, in buffer; a file that grows while it is read is read to its new end.
// 0, or the errno of the failed read.
int readAll(int fd, size_t expected, std::unique_ptr<char[]>& buffer, size_t& got) {
    size_t size = expected;
    got = 0;
    // Not a string: its zeroing would touch every page once more.
    buffer.reset(new char[size]);
    for (;;) {
        if (got == size) {
            size_t larger = size + 65536;
            std::unique_ptr<char[]> more(new char[larger]);
            std::copy_n(buffer.get(), got, more.get());
            buffer = std::move(more);
            size = larger;
        }
        ssize_t n = ::read(fd, buffer.get() + got, size - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        got += static_cast<size_t>(n);
    }
}

} // namespace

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

Result<Entries> ReadDictionary(const std::string& folder, std::string_view name) {
    if (Status s = CheckName(name); !s)
        return s.error();
    std::string path = folder + std::string(name);
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0)
        return sysError("辞書" + quoted(name) + "を開けませんでした", errno);
    struct stat st;
    if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Error{"辞書" + quoted(name) + "はファイルではありません"};
    std::unique_ptr<char[]> buffer;
    size_t got = 0;
    if (int err = readAll(fd.get(), static_cast<size_t>(st.st_size), buffer, got))
        return sysError("辞書" + quoted(name) + "を読めませんでした", err);
    return detail::EntriesFromBytes(std::string_view(buffer.get(), got));
}

namespace {

// Writes block (lines joined by CR LF) as the file's last lines, in one write.
Status appendBlock(const std::string& folder, std::string_view name, std::string_view block) {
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
    std::string line = detail::LineToAppend(open.value(), block);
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

} // namespace

Status AppendEntry(const std::string& folder, std::string_view name, std::u16string_view text) {
    Result<std::string> encoded = detail::EncodeForAppend(name, text);
    if (!encoded)
        return encoded.error();
    return appendBlock(folder, name, encoded.value());
}

Status AppendEntries(const std::string& folder, std::string_view name,
                     const std::vector<std::u16string>& lines) {
    Result<std::string> block = detail::EncodeLinesForAppend(name, lines);
    if (!block)
        return block.error();
    if (lines.empty())
        return Ok{};
    return appendBlock(folder, name, block.value());
}

} // namespace dictionary
