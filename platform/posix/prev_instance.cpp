#include "platform/prev_instance.h"

#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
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

} // namespace

bool PrevInstance(const std::string& display) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::string dir = runtime && *runtime ? runtime : "/tmp";
    std::string path =
        dir + "/mokorie-" + std::to_string(::getuid()) + "-" + displayKey(display) + ".lock";
    // The descriptor stays open for the life of the process: the kernel drops the lock when the
    // process ends, so a killed copy leaves nothing stale behind.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace platform
