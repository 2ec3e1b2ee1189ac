#pragma once

#include "dictionary/result.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <windows.h>

// What the dictionary files and folders share on Windows: paths between UTF-8 and the wide
// functions, a handle that closes itself, messages with the system's cause, writes and reads
// that finish.
namespace dictionary::detail {

class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    Handle(Handle&& other) noexcept : h_(std::exchange(other.h_, INVALID_HANDLE_VALUE)) {}
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            if (valid())
                ::CloseHandle(h_);
            h_ = std::exchange(other.h_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    ~Handle() {
        if (valid())
            ::CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    bool valid() const { return h_ != INVALID_HANDLE_VALUE && h_ != nullptr; }
    HANDLE get() const { return h_; }
    // The result of CloseHandle, which reports what the file system could not keep.
    bool close();

  private:
    HANDLE h_;
};

// None when the bytes are not UTF-8.
std::optional<std::wstring> Wide(std::string_view utf8);
std::string Utf8(std::wstring_view wide);

// what, then the system's text for err (or its number) in parentheses.
Error sysError(std::string what, DWORD err);

// The path's folder form as an error when it is no UTF-8.
Error notUtf8(std::string_view path);

bool writeAll(HANDLE h, std::string_view bytes);
// Everything from the file's current position to its end, in out; stops once out holds more
// than limit bytes.
bool readToEnd(HANDLE h, std::string& out, std::size_t sizeHint, std::size_t limit);

// The attributes of a path, or INVALID_FILE_ATTRIBUTES.
DWORD attributesOf(const std::wstring& path);
inline bool isFolder(DWORD attributes) {
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace dictionary::detail
