/*
 * Carries the conversions, error texts and whole-file input and output that the Windows dictionary
 * code builds on. The read and write functions only say whether they succeeded, so callers fetch
 * the error code themselves and pass it to sysError for the message.
 */
#include "dictionary/win32/sys.h"

#include "dictionary/detail.h"
#include "dictionary/names.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace dictionary::detail {

bool Handle::close() {
    // h_ is emptied before the call, so the destructor does not close the same handle again, even
    // when closing fails.
    return ::CloseHandle(std::exchange(h_, INVALID_HANDLE_VALUE)) != 0;
}

std::optional<std::wstring> Wide(std::string_view utf8) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text is answered here.
    if (utf8.empty())
        return std::wstring();
    if (utf8.size() > static_cast<std::size_t>(INT_MAX))
        return std::nullopt;
    // The first call only counts the units. Invalid bytes make it fail; without the flag they
    // would be replaced and the path could name another file.
    int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(),
                                  static_cast<int>(utf8.size()), nullptr, 0);
    if (n <= 0)
        return std::nullopt;
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                          out.data(), n);
    return out;
}

std::string Utf8(std::wstring_view wide) {
    // wchar_t has 16 bits on Windows, so the same units can be read as UTF-16.
    return ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(wide.data()), wide.size()));
}

Error sysError(std::string what, DWORD err) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system stores a pointer it allocated, hence the cast and the
    // LocalFree. IGNORE_INSERTS leaves placeholders such as %1 alone, as no arguments are given.
    DWORD n = ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                   FORMAT_MESSAGE_IGNORE_INSERTS,
                               nullptr, err, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring cause = n > 0 && text ? std::wstring(text, n) : std::wstring();
    if (text)
        ::LocalFree(text);
    // System texts end in a full stop and a line break, which would look wrong inside the
    // parentheses.
    while (!cause.empty() &&
           (cause.back() == L'\r' || cause.back() == L'\n' || cause.back() == L' ' ||
            cause.back() == L'.' || cause.back() == L'。'))
        cause.pop_back();
    if (cause.empty())
        return Error{std::move(what) + " (エラー " + std::to_string(err) + ")"};
    return Error{std::move(what) + " (" + Utf8(cause) + ")"};
}

Error notUtf8(std::string_view path) {
    return Error{"パス" + quoted(path) + "は UTF-8 ではありません"};
}

bool writeAll(HANDLE h, std::string_view bytes) {
    // One WriteFile for a line, so that another reader sees it whole or not at all.
    if (bytes.size() > static_cast<std::size_t>(ULONG_MAX))
        return false;
    DWORD written = 0;
    if (!::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        return false;
    // A short write counts as failure; the rest is not tried again.
    return written == bytes.size();
}

bool readToEnd(HANDLE h, std::string& out, std::size_t sizeHint, std::size_t limit) {
    std::size_t got = 0;
    out.resize(sizeHint + 1); // one byte more, so a file of the size hinted ends in one pass
    for (;;) {
        // Passing the limit still returns true, so a caller that cares must compare the size of
        // out.
        if (got > limit)
            break;
        // With a hint of 10 the buffer has 11 bytes: one read gets 10, the next asks for 1, gets 0
        // and ends. Only a file that outgrew its hint reaches this growth.
        if (got == out.size())
            out.resize(got + 65536);
        DWORD n = 0;
        // ReadFile counts in a DWORD, so one request is capped at 1 GiB.
        DWORD want = static_cast<DWORD>(std::min<std::size_t>(out.size() - got, 1u << 30));
        if (!::ReadFile(h, out.data() + got, want, &n, nullptr))
            return false;
        if (n == 0)
            break;
        got += n;
    }
    out.resize(got);
    return true;
}

DWORD attributesOf(const std::wstring& path) {
    return ::GetFileAttributesW(path.c_str());
}

} // namespace dictionary::detail
