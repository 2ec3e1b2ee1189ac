#include "platform/prev_instance.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// ":1", ":1.0" and "unix:1" name one display; the screen number does not matter.
std::string displayKey(const std::string& display) {
    std::string key = display.empty() ? ":0" : display;
    if (auto colon = key.rfind(':'); colon != std::string::npos) {
        if (auto dot = key.find('.', colon); dot != std::string::npos)
            key.erase(dot);
        if (key.compare(0, colon, "unix") == 0 || key.compare(0, colon, "localhost") == 0)
            key.erase(0, colon);
    }
    for (char& c : key)
        if (c == '/')
            c = '_';
    return key;
}

// A real folder (not a link) of this user's that nobody else may write into.
bool ownedPrivately(const std::string& dir) {
    struct stat st {};
    return ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string envDir(const char* name) {
    const char* v = std::getenv(name);
    return v && v[0] == '/' ? v : "";
}

// The folder for the lock, or the reason there is none.
std::optional<std::string> lockFolder(std::string& cause) {
    if (std::string runtime = envDir("XDG_RUNTIME_DIR");
        !runtime.empty() && ownedPrivately(runtime))
        return runtime;
    std::string cache = envDir("XDG_CACHE_HOME");
    if (cache.empty()) {
        std::string home = envDir("HOME");
        if (home.empty()) {
            cause = "no folder of the user's own for the single-copy lock (HOME is not set)";
            return std::nullopt;
        }
        cache = home + "/.cache";
    }
    ::mkdir(cache.c_str(), 0700); // its own mode is the user's business; ours is checked below
    std::string dir = cache + "/mokorie";
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) {
        cause = "cannot make " + dir + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (!ownedPrivately(dir)) {
        cause = dir + " is not a folder of this user's alone";
        return std::nullopt;
    }
    return dir;
}

} // namespace

InstanceCheck PrevInstanceLock(const std::string& display) {
    std::string cause;
    std::optional<std::string> dir = lockFolder(cause);
    if (!dir)
        return {InstanceCheck::Failed, cause};
    std::string path = *dir + "/mokorie-" + displayKey(display) + ".lock";
    // The descriptor stays open for the life of the process: the kernel drops the lock when the
    // process ends, so a killed copy leaves nothing stale behind.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return {InstanceCheck::Failed, "cannot open " + path + ": " + std::strerror(errno)};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return {InstanceCheck::First, {}};
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK)
        return {InstanceCheck::Earlier, {}};
    return {InstanceCheck::Failed, "cannot lock " + path + ": " + std::strerror(err)};
}

} // namespace platform
