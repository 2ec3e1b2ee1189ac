#pragma once

#include <cstdint>

#include <windows.h>

// The ticks counted so far, written as 8 little-endian bytes at the start of a file every
// 100 ticks (once a second at Windows' shortest timer period), which the bench reads from
// outside at two moments.
class TickCounter {
  public:
    explicit TickCounter(const wchar_t* path)
        : file_(CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                            CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~TickCounter() {
        if (file_ != INVALID_HANDLE_VALUE)
            CloseHandle(file_);
    }
    void Tick() {
        if (++ticks_ % 100 != 0 || file_ == INVALID_HANDLE_VALUE)
            return;
        DWORD wrote = 0;
        SetFilePointer(file_, 0, nullptr, FILE_BEGIN);
        WriteFile(file_, &ticks_, sizeof ticks_, &wrote, nullptr);
    }

  private:
    HANDLE file_;
    std::uint64_t ticks_ = 0;
};
