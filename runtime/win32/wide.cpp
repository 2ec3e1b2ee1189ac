/*
 * Converts UTF-16 text to UTF-8, measuring first and then filling a string of that size.
 */
#include "runtime/win32/wide.h"

#include <windows.h>

namespace runtime::win32 {

std::string Utf8(std::wstring_view s) {
    if (s.empty())
        return {};
    int n = WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), nullptr, 0,
                                nullptr, nullptr);
    // A failed measurement gives 0 and so an empty string, the same as empty input.
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, s.data(), static_cast<int>(s.size()), out.data(), n,
                            nullptr, nullptr);
    return out;
}

} // namespace runtime::win32
