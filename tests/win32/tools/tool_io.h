#pragma once

#include <string>
#include <vector>

#include <windows.h>

#include <shellapi.h>

// What the tests' Win32 tools share: their arguments as UTF-16 (as wine hands over the shell's
// UTF-8), and UTF-8 on stdout, byte for byte.
namespace tools {

inline std::vector<std::wstring> Arguments() {
    std::vector<std::wstring> out;
    int count = 0;
    if (wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            out.emplace_back(argv[i]);
        LocalFree(argv);
    }
    return out;
}

inline std::string Utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    int length = static_cast<int>(text.size());
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), length, out.data(), size, nullptr, nullptr);
    return out;
}

inline void Print(const std::string& bytes) {
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
              &written, nullptr);
}

inline void PrintLine(const std::wstring& text) {
    Print(Utf8(text) + "\n");
}

// The window's text, whatever its length; across processes the system copies it.
inline std::wstring WindowText(HWND window) {
    LRESULT length = SendMessageW(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    LRESULT got =
        SendMessageW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(got));
    return text;
}

} // namespace tools
