#include "dictionary/store.h"

#include "dictionary/detail.h"
#include "dictionary/posix/sys.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace dictionary {
namespace {

using detail::Fd;
using detail::quoted;
using detail::sysError;
using detail::writeAll;

constexpr int kAttempts = 3;

Error notAFile(std::string_view name) {
    return Error{"辞書" + quoted(name) + "はファイルではありません"};
}

// The file's bytes whole, in buffer; a file that grows while it is read is read to its new end,
// but never past the size bound. 0, or the errno of the failed read; EFBIG past the bound.
int readAll(int fd, size_t expected, std::unique_ptr<char[]>& buffer, size_t& got) {
    size_t size = expected;
    got = 0;
    // Not a string: its zeroing would touch every page once more.
    buffer.reset(new char[size]);
    for (;;) {
        if (got == size) {
            if (size > detail::kMaxFileBytes)
                return EFBIG;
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
            return got > detail::kMaxFileBytes ? EFBIG : 0;
        got += static_cast<size_t>(n);
    }
}

// A FIFO or a terminal would block or take the process over in open() itself; whatever it is,
// the fstat after it says whether it is a file.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// Reads an opened dictionary whole: refuses what is no regular file, or over the bound.
Result<std::string> readOpened(int fd, std::string_view name, struct stat& st) {
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return notAFile(name);
    if (Status s = detail::CheckSize(name, static_cast<std::uint64_t>(st.st_size)); !s)
        return s.error();
    std::unique_ptr<char[]> buffer;
    size_t got = 0;
    if (int err = readAll(fd, static_cast<size_t>(st.st_size), buffer, got)) {
        if (err == EFBIG)
            return detail::TooLarge(name);
        return sysError("辞書" + quoted(name) + "を読めませんでした", err);
    }
    return std::string(buffer.get(), got);
}

struct Found {
    bool exists = false;
    struct stat st {};
    std::string bytes;
};

// The file as an append finds it, opened for writing as the old way of appending did, so that a
// file the user may not write is refused although the folder would take its replacement. A
// symbolic link is never written through nor replaced: in a folder others can reach it could
// lead anywhere, and replacing it would cut the user's own link.
Result<Found> findForAppend(const std::string& folder, std::string_view name) {
    std::string path = folder + std::string(name);
    Found f;
    // The new contents are made in the folder: one the user may not write refuses every append,
    // also to a file they may write.
    auto folderTakesFiles = [&]() -> Status {
        if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
            return sysError("辞書" + quoted(name) + "に書き込めませんでした", errno);
        return Ok{};
    };
    Fd fd(::open(path.c_str(), O_RDWR | O_APPEND | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (fd.get() < 0) {
        if (errno == ENOENT) {
            if (Status s = folderTakesFiles(); !s)
                return s.error();
            return f;
        }
        if (errno == ELOOP)
            return Error{"辞書" + quoted(name) + "はシンボリックリンクなので書き込みません"};
        // A folder cannot be opened for writing, a device without its driver answers ENXIO.
        if (errno == EISDIR || errno == ENXIO)
            return notAFile(name);
        return sysError("辞書" + quoted(name) + "に書き込めませんでした", errno);
    }
    Result<std::string> bytes = readOpened(fd.get(), name, f.st);
    if (!bytes)
        return bytes.error();
    if (Status s = folderTakesFiles(); !s)
        return s.error();
    f.exists = true;
    f.bytes = std::move(bytes).value();
    return f;
}

// While it lives, a write past RLIMIT_FSIZE fails with EFBIG instead of ending the program.
class IgnoreSigxfsz {
  public:
    IgnoreSigxfsz() {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        saved_ = ::sigaction(SIGXFSZ, &ignore, &old_) == 0;
    }
    ~IgnoreSigxfsz() {
        if (saved_)
            ::sigaction(SIGXFSZ, &old_, nullptr);
    }
    IgnoreSigxfsz(const IgnoreSigxfsz&) = delete;
    IgnoreSigxfsz& operator=(const IgnoreSigxfsz&) = delete;

  private:
    struct sigaction old_ {};
    bool saved_ = false;
};

constexpr std::string_view kTempPrefix = ".mokorie-", kTempSuffix = ".tmp";

// The process that wrote a temporary file of ours, from its name; 0 for any other name.
pid_t writerOf(std::string_view name) {
    if (name.substr(0, kTempPrefix.size()) != kTempPrefix || name.size() <= kTempSuffix.size() ||
        name.substr(name.size() - kTempSuffix.size()) != kTempSuffix)
        return 0;
    std::string_view digits = name.substr(kTempPrefix.size());
    digits = digits.substr(0, digits.find('-'));
    pid_t pid = 0;
    for (char c : digits) {
        if (c < '0' || c > '9' || pid > 99999999)
            return 0;
        pid = pid * 10 + (c - '0');
    }
    return pid;
}

// What appends killed half-way left: the temporary files of processes that are gone. Looked
// for once a run, at the first append to the folder; a live writer's (another copy on another
// display) stays.
void sweepLeftovers(const std::string& folder) {
    static std::string swept;
    if (swept == folder)
        return;
    swept = folder;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (dirent* e = ::readdir(dir)) {
        pid_t pid = writerOf(e->d_name);
        if (pid > 0 && pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH)
            static_cast<void>(::unlinkat(::dirfd(dir), e->d_name, 0));
    }
    ::closedir(dir);
}

// A new file beside the dictionary, under a hidden name that is no dictionary's; made with the
// user's umask, as a first append would make the dictionary itself.
Result<std::string> makeTemp(const std::string& folder, std::string_view name, Fd& fd) {
    std::random_device random;
    for (int i = 0; i < 100; ++i) {
        std::string temp = folder + std::string(kTempPrefix) + std::to_string(::getpid()) + "-" +
                           std::to_string(random()) + std::string(kTempSuffix);
        int made = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (made >= 0) {
            fd = Fd(made);
            return temp;
        }
        if (errno != EEXIST)
            return sysError("辞書" + quoted(name) + "に書き込めませんでした", errno);
    }
    return sysError("辞書" + quoted(name) + "に書き込めませんでした", EEXIST);
}

// The file is still the one that was read: the same inode, size and time of change.
bool unchanged(const std::string& path, const Found& was) {
    struct stat now;
    if (::lstat(path.c_str(), &now) != 0)
        return !was.exists && errno == ENOENT;
    return was.exists && now.st_dev == was.st.st_dev && now.st_ino == was.st.st_ino &&
           now.st_size == was.st.st_size && now.st_mtim.tv_sec == was.st.st_mtim.tv_sec &&
           now.st_mtim.tv_nsec == was.st.st_mtim.tv_nsec;
}

enum class Outcome { Replaced, Changed };

// The old bytes and the addition in a new file, on disk, renamed over the dictionary: a reader,
// a crash or a kill sees the old file or the new one, never a part.
Result<Outcome> replace(const std::string& folder, std::string_view name, const Found& was,
                        std::string_view added) {
    std::string path = folder + std::string(name);
    sweepLeftovers(folder);
    Fd fd(-1);
    Result<std::string> temp = makeTemp(folder, name, fd);
    if (!temp)
        return temp.error();
    auto fail = [&](const std::string& what, int err) {
        ::unlink(temp.value().c_str());
        return sysError("辞書" + quoted(name) + what, err);
    };
    if (was.exists) {
        // The owner may fail for a user who is not root: the file is theirs then anyway.
        if (::fchown(fd.get(), was.st.st_uid, was.st.st_gid) != 0 && errno != EPERM)
            return fail("に書き込めませんでした", errno);
        if (::fchmod(fd.get(), was.st.st_mode & 07777) != 0)
            return fail("に書き込めませんでした", errno);
    }
    {
        IgnoreSigxfsz guard;
        if (!writeAll(fd.get(), was.bytes) || !writeAll(fd.get(), added))
            return fail("に書き込めませんでした", errno);
    }
    if (::fsync(fd.get()) != 0 || ::close(fd.release()) != 0)
        return fail("を保存できませんでした", errno);
    if (!unchanged(path, was)) {
        ::unlink(temp.value().c_str());
        return Outcome::Changed;
    }
    int moved = was.exists ? ::rename(temp.value().c_str(), path.c_str())
                           : ::renameat2(AT_FDCWD, temp.value().c_str(), AT_FDCWD, path.c_str(),
                                         RENAME_NOREPLACE);
    // A file system that knows no RENAME_NOREPLACE: link() never replaces either.
    if (moved != 0 && !was.exists && errno == EINVAL) {
        moved = ::link(temp.value().c_str(), path.c_str());
        if (moved == 0)
            ::unlink(temp.value().c_str());
    }
    if (moved != 0) {
        int err = errno;
        ::unlink(temp.value().c_str());
        if (!was.exists && err == EEXIST)
            return Outcome::Changed;
        return sysError("辞書" + quoted(name) + "に書き込めませんでした", err);
    }
    // The rename itself on disk. The file holds the entry already whatever this answers, so a
    // failure here is no failure of the append.
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0)
        static_cast<void>(::fsync(dir.get()));
    return Outcome::Replaced;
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
    // A link the user made to a dictionary elsewhere is followed for reading.
    Fd fd(::open(path.c_str(), kReadFlags));
    if (fd.get() < 0)
        return sysError("辞書" + quoted(name) + "を開けませんでした", errno);
    struct stat st;
    Result<std::string> bytes = readOpened(fd.get(), name, st);
    if (!bytes)
        return bytes.error();
    return detail::EntriesFromBytes(bytes.value());
}

namespace detail {

Result<std::string> ReadForAppend(const std::string& folder, std::string_view name) {
    Result<Found> found = findForAppend(folder, name);
    if (!found)
        return found.error();
    return std::move(found).value().bytes;
}

Status AppendWith(const std::string& folder, std::string_view name, const Addition& addition) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Result<Found> found = findForAppend(folder, name);
        if (!found)
            return found.error();
        Result<std::string> added = addition(found.value().bytes);
        if (!added)
            return added.error();
        Result<Outcome> done = replace(folder, name, found.value(), added.value());
        if (!done)
            return done.error();
        if (done.value() == Outcome::Replaced)
            return Ok{};
    }
    return Changing(name);
}

} // namespace detail

} // namespace dictionary
