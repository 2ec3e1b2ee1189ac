#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#ifdef _WIN32
#include <windows.h>
#else
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace testing_support {

// The UTF-8 bytes of a path: what the store takes, on Windows as on Linux.
inline std::string Utf8(const std::filesystem::path& p) {
    std::u8string s = p.u8string();
    return std::string(s.begin(), s.end());
}

// A path from UTF-8 bytes, whatever the system's narrow code page.
inline std::filesystem::path PathOf(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

// A folder of its own for each test, removed afterwards.
class TempDir {
  public:
    TempDir() {
#ifdef _WIN32
        std::random_device random;
        for (int i = 0;; ++i) {
            path_ = std::filesystem::temp_directory_path() /
                    ("mokorie-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(path_))
                break;
            if (i == 100)
                throw std::runtime_error("create_directory");
        }
#else
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "mokorie-test-XXXXXX").string();
        if (!::mkdtemp(tmpl.data()))
            throw std::runtime_error("mkdtemp");
        path_ = tmpl;
        std::filesystem::permissions(path_, std::filesystem::perms(0755));
#endif
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const {
        return path_;
    }
    // The folder as the store takes it: UTF-8, ending in the system's separator.
    std::string str() const {
        return Utf8(path_) + static_cast<char>(std::filesystem::path::preferred_separator);
    }

  private:
    std::filesystem::path path_;
};

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

#ifdef _WIN32
// A file opened with no sharing, so that no one else can open it while this lives: what
// Windows does where Linux would use mode bits.
class HeldWithoutSharing {
  public:
    explicit HeldWithoutSharing(const std::filesystem::path& p)
        : h_(::CreateFileW(p.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldWithoutSharing() {
        if (ok())
            ::CloseHandle(h_);
    }
    HeldWithoutSharing(const HeldWithoutSharing&) = delete;
    HeldWithoutSharing& operator=(const HeldWithoutSharing&) = delete;
    bool ok() const { return h_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE h_;
};
#else
// Runs f where file permissions bind: as root (CI), in a child that has become nobody.
// Returns f's result.
template <class F> bool AsUnprivileged(F f) {
    if (::geteuid() != 0)
        return f();
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(2);
        ::_exit(f() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
#endif

} // namespace testing_support
