#include "runtime/win32/app_path.h"

#include "dictionary/names.h"
#include "runtime/win32/wide.h"

#include <windows.h>

namespace runtime::win32 {
namespace {

constexpr DWORD kLongestPath = 32768; // the longest path the wide functions take

} // namespace

std::wstring FolderOf(const std::wstring& programPath) {
    std::size_t slash = programPath.find_last_of(L"\\/");
    if (slash == std::wstring::npos)
        return {};
    std::wstring folder = programPath.substr(0, slash);
    // "D:" alone would name the drive's current folder, not its root.
    if (folder.size() == 2 && folder[1] == L':')
        folder += L'\\';
    return folder;
}

std::string AppPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0)
            return {};
        // A full buffer may hold a cut path: grow it and ask again.
        if (n < path.size() || path.size() >= kLongestPath) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return dictionary::ToUtf8(FromWide(FolderOf(path)));
}

} // namespace runtime::win32
