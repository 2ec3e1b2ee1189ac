#pragma once

#include <string>
#include <string_view>

// wchar_t is UTF-16 on Windows: the seam's texts pass to the wide functions as they are.
namespace runtime::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t));

inline const wchar_t* Wide(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}

inline std::u16string FromWide(std::wstring_view s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.data()), s.size());
}

} // namespace runtime::win32
