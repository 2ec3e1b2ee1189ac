#include "dictionary/folder.h"

#include "dictionary/detail.h"
#include "dictionary/posix/sys.h"
#include "dictionary/store.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dictionary {
namespace {

using detail::Fd;
using detail::sysError;
using detail::writeAll;

constexpr std::string_view kAppFolder = "mokorie";
// Where an install puts the program, under any prefix (CMakeLists.txt's APPDIR).
constexpr std::string_view kInstalledDir = "/lib/mokorie";

std::string withoutSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// An installed copy's shipped files belong to the package: decided by where the program is, not
// by whether the folder can be written, so that root's run writes none of them either.
bool isInstalled(const std::string& programDir) {
    std::string dir = withoutSeparators(programDir);
    return dir.size() >= kInstalledDir.size() &&
           std::string_view(dir).substr(dir.size() - kInstalledDir.size()) == kInstalledDir;
}

// Why a folder is not trusted for writing, or nothing: one that another user owns (root aside)
// or that group or others may write lets them put a link there that an append would follow.
std::string distrust(const std::string& folder) {
    struct stat st;
    if (::stat(folder.c_str(), &st) != 0)
        return {};
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return "ほかの利用者のものなので";
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return "ほかの利用者も書き込めるので";
    return {};
}

bool isFolder(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Error cannotMake(const std::string& folder, int err) {
    return sysError("辞書フォルダ" + detail::quoted(folder) + "を作れませんでした", err);
}

// Each missing folder on the way is made readable by the user alone, as XDG asks of its own.
Status makeFolders(const std::string& path, const std::string& forMessage) {
    for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
        std::string part = path.substr(0, end);
        if (!isFolder(part) && ::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
            return cannotMake(forMessage, errno);
        if (end == std::string::npos)
            break;
    }
    if (!isFolder(path))
        return cannotMake(forMessage, ENOTDIR);
    return Ok{};
}

// Made with the user's own mode bits, not the shipped file's: the copy must take appends.
Status copyFile(const std::string& from, const std::string& to, const std::string& name) {
    // The shipped folder may be someone else's: nothing in it may block the start or be copied
    // that is no file.
    Fd in(::open(from.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW | O_CLOEXEC));
    if (in.get() < 0)
        return sysError("辞書" + detail::quoted(name) + "を開けませんでした", errno);
    struct stat st;
    if (::fstat(in.get(), &st) != 0 || !S_ISREG(st.st_mode))
        return Error{"辞書" + detail::quoted(name) + "はファイルではありません"};
    if (Status s = detail::CheckSize(name, static_cast<std::uint64_t>(st.st_size)); !s)
        return s.error();
    Fd out(::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (out.get() < 0)
        return sysError("辞書" + detail::quoted(name) + "を写せませんでした", errno);
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(in.get(), buf, sizeof buf);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return sysError("辞書" + detail::quoted(name) + "を読めませんでした", errno);
        if (n == 0)
            break;
        if (!writeAll(out.get(), std::string_view(buf, static_cast<size_t>(n))))
            return sysError("辞書" + detail::quoted(name) + "を写せませんでした", errno);
    }
    if (::fsync(out.get()) != 0 || ::close(out.release()) != 0)
        return sysError("辞書" + detail::quoted(name) + "を写せませんでした", errno);
    return Ok{};
}

// The copies are made in a hidden folder beside the user's and renamed into place whole, so a
// start that is killed half-way leaves no user folder and the next start fills one afresh.
Result<std::string> makeUserFolder(const std::string& shipped, const std::string& user) {
    auto files = ListFolder(shipped);
    if (!files)
        return files.error();
    std::string folder = user.substr(0, user.size() - 1);
    std::string parent = folder.substr(0, folder.rfind('/'));
    if (Status s = makeFolders(parent, user); !s)
        return s.error();
    std::string temp = parent + "/." + std::string(kFolderName) + "-XXXXXX";
    if (!::mkdtemp(temp.data()))
        return cannotMake(user, errno);
    auto drop = [&temp] {
        std::error_code ec;
        std::filesystem::remove_all(temp, ec);
    };
    for (const std::string& name : DictionaryNames(files.value())) {
        // A link there may lead into a file of the user's that was never a dictionary.
        struct stat st;
        if (::lstat((shipped + name).c_str(), &st) == 0 && S_ISLNK(st.st_mode))
            continue;
        if (Status s = copyFile(shipped + name, temp + "/" + name, name); !s) {
            drop();
            return s.error();
        }
    }
    int moved = ::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, folder.c_str(), RENAME_NOREPLACE);
    // Some file systems know no RENAME_NOREPLACE; a plain rename still never replaces a folder
    // that holds files.
    if (moved != 0 && errno == EINVAL)
        moved = ::rename(temp.c_str(), folder.c_str());
    if (moved != 0) {
        int err = errno;
        drop();
        // Another start made it meanwhile: that one is the user's now.
        if ((err == EEXIST || err == ENOTEMPTY) && isFolder(folder))
            return user;
        return cannotMake(user, err);
    }
    return user;
}

} // namespace

Places PlacesFor(std::string programDir) {
    Places p{std::move(programDir), {}, {}};
    if (const char* d = std::getenv("XDG_DATA_HOME"))
        p.dataHome = d;
    if (const char* h = std::getenv("HOME"); h && *h)
        p.home = h;
    else if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir)
        p.home = pw->pw_dir;
    return p;
}

std::string UserFolderPath(const Places& places) {
    // XDG: a relative path in the variable is to be ignored.
    std::string base;
    if (!places.dataHome.empty() && places.dataHome.front() == '/')
        base = places.dataHome;
    else if (!places.home.empty())
        base = places.home + (places.home.back() == '/' ? "" : "/") + ".local/share";
    else
        return {};
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + "/" + std::string(kAppFolder) + "/" + std::string(kFolderName) + "/";
}

Result<std::string> DictionaryFolder(const Places& places) {
    std::string beside = FolderPath(places.programDir);
    // A copy beside its own dictionaries only where the user alone can change them; any other
    // keeps them in the user's folder, as an installed copy does.
    if (!isInstalled(places.programDir) && ::access(places.programDir.c_str(), W_OK) == 0 &&
        distrust(places.programDir).empty() && distrust(withoutSeparators(beside)).empty())
        return beside;
    std::string user = UserFolderPath(places);
    if (user.empty())
        return Error{"利用者の辞書フォルダの場所が分かりません (HOME がありません)"};
    std::string folder = user.substr(0, user.size() - 1);
    struct stat st;
    if (::stat(folder.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode))
            return Error{"辞書フォルダ" + detail::quoted(user) + "はフォルダではありません"};
        // The user's own folder has nowhere else to go: the start fails and says why.
        if (std::string why = distrust(folder); !why.empty())
            return Error{"辞書フォルダ" + detail::quoted(user) + "は" + why + "使いません"};
        return user;
    }
    if (errno != ENOENT)
        return cannotMake(user, errno);
    return makeUserFolder(FolderPath(places.programDir), user);
}

} // namespace dictionary
