/*
 * Lists, reads and extends the dictionary files of a folder. Plain reading shares the file with
 * everyone, while both append functions go through findForAppend, which demands write and delete
 * access. An append never changes the file in place: AppendWith takes a snapshot, lets the
 * callback compute the addition from those bytes, and has replace write old and new bytes to a
 * temporary file that is renamed over the dictionary. When the file no longer matches the
 * snapshot, the round starts again with fresh bytes.
 */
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

// Entries with one of these attributes are skipped by ListFolder; the directory bit also drops "."
// and "..".
constexpr DWORD kLeftOut = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

Error notAFile(std::string_view name) {
    return Error{"辞書" + quoted(name) + "はファイルではありません"};
}

// The path of name in folder, for the wide functions.
Result<std::wstring> pathOf(const std::string& folder, std::string_view name) {
    // Joined without adding anything, so folder has to end in its separator already.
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
    // Denied access has two meanings here, so the path is looked up to tell a folder from a file
    // the user may not open.
    if (err == ERROR_ACCESS_DENIED && detail::isFolder(detail::attributesOf(path)))
        return notAFile(name);
    return sysError(std::move(what), err);
}

// Bounds the rounds of AppendWith, so a file that keeps changing ends in an error and not in an
// endless loop.
constexpr int kAttempts = 3;

// Reads an opened dictionary whole: refuses what is no disk file, or over the bound.
Result<std::string> readOpened(HANDLE h, std::string_view name) {
    LARGE_INTEGER size;
    if (!isDiskFile(h) || !::GetFileSizeEx(h, &size))
        return notAFile(name);
    // Tested before reading, so that an oversized file does not get a buffer of its size.
    if (Status s = detail::CheckSize(name, static_cast<std::uint64_t>(size.QuadPart)); !s)
        return s.error();
    std::string bytes;
    if (!detail::readToEnd(h, bytes, static_cast<std::size_t>(size.QuadPart),
                           static_cast<std::size_t>(detail::kMaxFileBytes)))
        return sysError("辞書" + quoted(name) + "を読めませんでした", ::GetLastError());
    // The file may have grown since its size was taken, as ReadDictionary lets others write
    // meanwhile. readToEnd stops past the limit but still returns true, so the excess shows only
    // here.
    if (bytes.size() > detail::kMaxFileBytes)
        return detail::TooLarge(name);
    return bytes;
}

// A snapshot of the dictionary. With exists false, data and bytes are empty and mean a dictionary
// yet to be created, which is not an error.
struct Found {
    bool exists = false;
    WIN32_FILE_ATTRIBUTE_DATA data{};
    std::string bytes;
};

// Size and both times must agree. The last access time is left out, since merely reading the file
// can move it.
bool sameFile(const WIN32_FILE_ATTRIBUTE_DATA& a, const WIN32_FILE_ATTRIBUTE_DATA& b) {
    return a.nFileSizeHigh == b.nFileSizeHigh && a.nFileSizeLow == b.nFileSizeLow &&
           ::CompareFileTime(&a.ftLastWriteTime, &b.ftLastWriteTime) == 0 &&
           ::CompareFileTime(&a.ftCreationTime, &b.ftCreationTime) == 0;
}

// The file as an append finds it. A link (any reparse point) is never written through nor
// replaced. Another program that writes the file, or holds it without sharing, refuses the
// append: DELETE access is what the replacing rename needs.
Result<Found> findForAppend(const std::wstring& path, std::string_view name) {
    Found f;
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself and not its target; otherwise the reparse
    // attribute tested below would not show.
    Handle h(::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, FILE_SHARE_READ,
                           nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!h.valid()) {
        DWORD err = ::GetLastError();
        // Only a missing file counts as a new dictionary. A missing folder gives
        // ERROR_PATH_NOT_FOUND and goes on as an error.
        if (err == ERROR_FILE_NOT_FOUND)
            return f;
        return openError(path, "辞書" + quoted(name) + "に書き込めませんでした", name, err);
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (::GetFileInformationByHandle(h.get(), &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return Error{"辞書" + quoted(name) + "はシンボリックリンクなので書き込みません"};
    // Said here, not left to the open: a replacing rename may pass where a write would not (wine
    // run by root opens such a file for writing all the same).
    if (::GetFileInformationByHandle(h.get(), &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY))
        return sysError("辞書" + quoted(name) + "に書き込めませんでした", ERROR_ACCESS_DENIED);
    Result<std::string> bytes = readOpened(h.get(), name);
    if (!bytes)
        return bytes.error();
    // Taken while h is still open: its sharing mode keeps others from writing, renaming or
    // deleting the file, so the times and size belong to the bytes just read. That hold ends on
    // return, which is why replace compares again.
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &f.data))
        return sysError("辞書" + quoted(name) + "を開けませんでした", ::GetLastError());
    f.exists = true;
    f.bytes = std::move(bytes).value();
    return f;
}

enum class Outcome { Replaced, Changed };

// The old bytes and the addition in a new file, flushed, moved over the dictionary: a crash or a
// kill leaves the old file or the new one, never a part.
Result<Outcome> replace(const std::string& folder, const std::wstring& path, std::string_view name,
                        const Found& was, std::string_view added) {
    // An empty name yields the folder alone. The temporary file goes there so that the rename
    // stays on one volume.
    Result<std::wstring> dir = pathOf(folder, "");
    if (!dir)
        return dir.error();
    std::wstring temp;
    Handle h(INVALID_HANDLE_VALUE);
    // Goes on only while the name is taken; after 100 taken names h is still invalid and the
    // append fails.
    for (DWORD n = 0; n < 100 && !h.valid(); ++n) {
        temp = dir.value() + L".mokorie-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
               std::to_wstring(::GetTickCount64()) + L"-" + std::to_wstring(n) + L".tmp";
        h = Handle(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                 FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h.valid() && ::GetLastError() != ERROR_FILE_EXISTS)
            return sysError("辞書" + quoted(name) + "に書き込めませんでした", ::GetLastError());
    }
    if (!h.valid())
        return sysError("辞書" + quoted(name) + "に書き込めませんでした", ERROR_FILE_EXISTS);
    // err is evaluated by the caller before close and DeleteFileW can overwrite the last error.
    // The handle must be closed first, since a file opened without sharing cannot be deleted.
    auto fail = [&](const std::string& what, DWORD err) {
        h.close();
        ::DeleteFileW(temp.c_str());
        return sysError("辞書" + quoted(name) + what, err);
    };
    if (!detail::writeAll(h.get(), was.bytes) || !detail::writeAll(h.get(), added))
        return fail("に書き込めませんでした", ::GetLastError());
    // Flushed before the rename, or the new name could reach the disk ahead of the contents.
    if (!::FlushFileBuffers(h.get()))
        return fail("を保存できませんでした", ::GetLastError());
    // The move needs the file closed, and a failing close may be the first sign of lost data.
    // Since close has already emptied h, this path cleans up without the lambda.
    if (!h.close()) {
        DWORD err = ::GetLastError();
        ::DeleteFileW(temp.c_str());
        return sysError("辞書" + quoted(name) + "を保存できませんでした", err);
    }
    WIN32_FILE_ATTRIBUTE_DATA now;
    bool present = ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &now);
    // Absent before and absent now is a match too; a dictionary that appeared, vanished or differs
    // sends AppendWith back to read again.
    if (present != was.exists || (present && !sameFile(now, was.data))) {
        ::DeleteFileW(temp.c_str());
        return Outcome::Changed;
    }
    // For a dictionary that was absent, replacing stays off: one created after the comparison
    // makes the move fail, and that failure is reported as Changed instead of overwriting it.
    DWORD how = MOVEFILE_WRITE_THROUGH | (was.exists ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!::MoveFileExW(temp.c_str(), path.c_str(), how)) {
        DWORD err = ::GetLastError();
        ::DeleteFileW(temp.c_str());
        if (!was.exists && (err == ERROR_ALREADY_EXISTS || err == ERROR_FILE_EXISTS))
            return Outcome::Changed;
        return openError(path, "辞書" + quoted(name) + "に書き込めませんでした", name, err);
    }
    return Outcome::Replaced;
}

} // namespace

Result<std::vector<std::string>> ListFolder(const std::string& folder) {
    std::optional<std::wstring> wide = detail::Wide(folder);
    if (!wide)
        return detail::notUtf8(folder);
    std::wstring pattern = *wide;
    // "C:\d", "C:\d\" and "C:/d/" all end up with a single separator before the asterisk.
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
    // The loop also ends on a failure, so only ERROR_NO_MORE_FILES proves the list complete. The
    // code is read before FindClose can overwrite it.
    DWORD err = ::GetLastError();
    ::FindClose(find);
    if (err != ERROR_NO_MORE_FILES)
        return sysError("辞書フォルダ" + quoted(folder) + "を読めませんでした", err);
    // The file system promises no order; this one compares the UTF-8 bytes.
    std::sort(names.begin(), names.end());
    return names;
}

Result<Entries> ReadDictionary(const std::string& folder, std::string_view name) {
    if (Status s = CheckName(name); !s)
        return s.error();
    Result<std::wstring> path = pathOf(folder, name);
    if (!path)
        return path.error();
    // All sharing is granted so that a reader does not stop findForAppend from opening the same
    // file.
    Handle h(::CreateFileW(path.value().c_str(), GENERIC_READ,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!h.valid())
        return openError(path.value(), "辞書" + quoted(name) + "を開けませんでした", name,
                         ::GetLastError());
    Result<std::string> bytes = readOpened(h.get(), name);
    if (!bytes)
        return bytes.error();
    // Released before parsing, which needs only the bytes.
    h.close();
    return detail::EntriesFromBytes(bytes.value());
}

namespace detail {

// Applies the same refusals as an append, such as links and read-only files. A missing dictionary
// gives an empty string.
Result<std::string> ReadForAppend(const std::string& folder, std::string_view name) {
    Result<std::wstring> path = pathOf(folder, name);
    if (!path)
        return path.error();
    Result<Found> found = findForAppend(path.value(), name);
    if (!found)
        return found.error();
    return std::move(found).value().bytes;
}

Status AppendWith(const std::string& folder, std::string_view name, const Addition& addition) {
    Result<std::wstring> path = pathOf(folder, name);
    if (!path)
        return path.error();
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        Result<Found> found = findForAppend(path.value(), name);
        if (!found)
            return found.error();
        // Asked anew in each round, because an addition computed from outdated bytes may not fit
        // the current ones. The callback can therefore run up to three times for one append.
        Result<std::string> added = addition(found.value().bytes);
        if (!added)
            return added.error();
        Result<Outcome> done = replace(folder, path.value(), name, found.value(), added.value());
        if (!done)
            return done.error();
        if (done.value() == Outcome::Replaced)
            return Ok{};
    }
    return Changing(name);
}

} // namespace detail

} // namespace dictionary
