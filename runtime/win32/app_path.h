#pragma once

#include <string>

namespace runtime::win32 {

// The folder of a program's full path: without a trailing backslash, except a drive's root
// ("D:\").
std::wstring FolderOf(const std::wstring& programPath);

// This program's folder, as UTF-8.
std::string AppPath();

} // namespace runtime::win32
