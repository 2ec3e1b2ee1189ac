#include "dictionary/store.h"

#include "dictionary/cp932.h"
#include "dictionary/detail.h"
#include "dictionary/win32/sys.h"

#include <algorithm>

namespace dictionary {
namespace {

using detail::Handle;
using detail::quoted;
using detail::sysError;

constexpr DWORD kLeftOut = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

Error notAFile(std::string_view name) {
    return Error{"辞書" + quoted(name) + "はファイルではありません"};
}

// The path of name in folder, for the wide functions.
Result<std::wstring> pathOf(const std::string& folder, std::string_view name) {
    std::optional<std::wstring> path = detail::Wide(folder + std::string(name));
    if (!path)
        return detail::notUtf8(folder + std::string(name));
    return *path;
}

// A directory opened without FILE_FLAG_BACKUP_SEMANTICS fails as access denied, a device
// opens as something else than a disk file: both are "not a file" for the user.
bool isDiskFile(HANDLE h) {
    BY_HANDLE_FILE_INFORMATION info;
    return ::GetFileType(h) == FILE_TYPE_DISK && ::GetFileInformationByHandle(h, &info) &&
           !(info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

Error openError(const std::wstring& path, std::string what, std::string_view name, DWORD err) {
    if (err == ERROR_ACCESS_DENIED && detail::isFolder(detail::attributesOf(path)))
        return notAFile(name);
    return sysError(std::move(what), err);
}

// True when the file has bytes and they do not end in CR (alone or followed by LF).
Result<bool> lastLineOpen(HANDLE h, std::int64_t size) {
    if (size == 0)
        return false;
    std::int64_t from = size >= 2 ? size - 2 : 0;
    LARGE_INTEGER at;
    at.QuadPart = from;
    char tail[2] = {0, 0};
    DWORD want = static_cast<DWORD>(size - from), got = 0;
    if (!::SetFilePointerEx(h, at, nullptr, FILE_BEGIN) ||
        !::ReadFile(h, tail, want, &got, nullptr) || got != want)
        return Error{"辞書ファイルの末尾を読めませんでした"};
    return detail::LastLineOpen(std::string_view(tail, want));
}

// Leaves no half-written line behind; if even that fails there is nothing more to try.
void rollBack(HANDLE h, std::int64_t size) {
    LARGE_INTEGER at;
    at.QuadPart = size;
    if (::SetFilePointerEx(h, at, nullptr, FILE_BEGIN))
        ::SetEndOfFile(h);
}

} // namespace

Result<std::vector<std::string>> ListFolder(const std::string& folder) {
    std::optional<std::wstring> wide = detail::Wide(folder);
    if (!wide)
        return detail::notUtf8(folder);
    std::wstring pattern = *wide;
    if (!pattern.empty() && pattern.back() != L'\\' && pattern.back() != L'/')
        pattern += L'\\';
    pattern += L'*';
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
    std::vector<std::string> names;
    if (find == INVALID_HANDLE_VALUE) {
        DWORD err = ::GetLastError();
        // The root of an empty drive has not even "." to list.
        if (err == ERROR_FILE_NOT_FOUND && detail::isFolder(detail::attributesOf(*wide)))
            return names;
        return sysError("辞書フォルダ" + quoted(folder) + "を開けませんでした", err);
    }
    do {
        if (!(found.dwFileAttributes & kLeftOut))
            names.push_back(detail::Utf8(found.cFileName));
    } while (::FindNextFileW(find, &found));
    DWORD err = ::GetLastError();
    ::FindClose(find);
    if (err != ERROR_NO_MORE_FILES)
        return sysError("辞書フォルダ" + quoted(folder) + "を読めませんでした", err);
    std::sort(names.begin(), names.end());
    return names;
}

Result<Entries> ReadDictionary(const std::string& folder, std::string_view name) {
    if (Status s = CheckName(name); !s)
        return s.error();
    Result<std::wstring> path = pathOf(folder, name);
    if (!path)
        return path.error();
    Handle h(::CreateFileW(path.value().c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid())
        return openError(path.value(), "辞書" + quoted(name) + "を開けませんでした", name,
                         ::GetLastError());
    LARGE_INTEGER size;
    if (!isDiskFile(h.get()) || !::GetFileSizeEx(h.get(), &size))
        return notAFile(name);
    std::string bytes;
    if (!detail::readToEnd(h.get(), bytes, static_cast<std::size_t>(size.QuadPart)))
        return sysError("辞書" + quoted(name) + "を読めませんでした", ::GetLastError());
    h.close();
    return detail::EntriesFromBytes(bytes);
}

namespace {

// Writes block (lines joined by CR LF) as the file's last lines, in one write.
Status appendBlock(const std::string& folder, std::string_view name, std::string_view block) {
    Result<std::wstring> path = pathOf(folder, name);
    if (!path)
        return path.error();
    // Readers may share it, no other writer: the tail read and the write stand together.
    Handle h(::CreateFileW(path.value().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                           nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid())
        return openError(path.value(), "辞書" + quoted(name) + "に書き込めませんでした", name,
                         ::GetLastError());
    LARGE_INTEGER size;
    if (!isDiskFile(h.get()) || !::GetFileSizeEx(h.get(), &size))
        return notAFile(name);
    Result<bool> open = lastLineOpen(h.get(), size.QuadPart);
    if (!open)
        return open.error();
    std::string line = detail::LineToAppend(open.value(), block);
    LARGE_INTEGER end;
    end.QuadPart = 0;
    if (!::SetFilePointerEx(h.get(), end, nullptr, FILE_END) ||
        !detail::writeAll(h.get(), line)) {
        DWORD err = ::GetLastError();
        rollBack(h.get(), size.QuadPart);
        return sysError("辞書" + quoted(name) + "に書き込めませんでした", err);
    }
    if (!::FlushFileBuffers(h.get())) {
        DWORD err = ::GetLastError();
        rollBack(h.get(), size.QuadPart);
        return sysError("辞書" + quoted(name) + "を保存できませんでした", err);
    }
    if (!h.close())
        return sysError("辞書" + quoted(name) + "を保存できませんでした", ::GetLastError());
    return Ok{};
}

} // namespace

Status AppendEntry(const std::string& folder, std::string_view name, std::u16string_view text) {
    Result<std::string> encoded = detail::EncodeForAppend(name, text);
    if (!encoded)
        return encoded.error();
    return appendBlock(folder, name, encoded.value());
}

Status AppendEntries(const std::string& folder, std::string_view name,
                     const std::vector<std::u16string>& lines) {
    Result<std::string> block = detail::EncodeLinesForAppend(name, lines);
    if (!block)
        return block.error();
    if (lines.empty())
        return Ok{};
    return appendBlock(folder, name, block.value());
}

} // namespace dictionary
