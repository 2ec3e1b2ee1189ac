/*
 * Settles which folder the dictionaries are used from and fills the user's own copy when it is
 * needed. PlacesFor gathers the program's directory and the local application data path;
 * DictionaryFolder then tests whether a file can be made beside the program. If so, that location
 * wins; if not, the choice falls on a folder under local application data. A user folder that
 * exists already is returned untouched, and a missing one is built from the shipped files by
 * makeUserFolder.
 */
#include "dictionary/folder.h"

#include "dictionary/detail.h"
#include "dictionary/store.h"
#include "dictionary/win32/sys.h"

#include <shlobj.h>
#include <string>

namespace dictionary {
namespace {

using detail::Handle;
using detail::quoted;
using detail::sysError;

constexpr std::string_view kAppFolder = "mokorie";

Error cannotMake(const std::string& folder, DWORD err) {
    return sysError("辞書フォルダ" + quoted(folder) + "を作れませんでした", err);
}

// Callers append their own backslash, so all trailing ones go: "C:\" becomes "C:".
std::wstring withoutSeparator(std::wstring path) {
    while (!path.empty() && path.back() == L'\\')
        path.pop_back();
    return path;
}

// Access control lists decide, which the attributes do not show: only a file made there tells.
bool canWriteIn(const std::wstring& folder) {
    // Only a name already taken moves on to the next number; any other error means the folder
    // refuses new files. Sixteen taken names also count as not writable.
    for (DWORD n = 0; n < 16; ++n) {
        std::wstring probe = withoutSeparator(folder) + L"\\.mokorie-" +
                             std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(n);
        // CREATE_NEW keeps the probe from opening a file that is already there, and
        // delete-on-close makes it vanish with CloseHandle.
        HANDLE h = ::CreateFileW(
            probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            ::CloseHandle(h);
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    return false;
}

// Each missing folder on the way, from the drive down.
Status makeFolders(const std::wstring& path, const std::string& forMessage) {
    // The first backslash belongs to the drive, so the search starts behind it. For "C:\Users\a"
    // it finds index 2, then 8: the parts are "C:\Users" and, with end at npos, the whole path.
    // The loop has to break there, since npos + 1 wraps to 0.
    for (std::size_t end = path.find(L'\\', path.find(L'\\') + 1);;
         end = path.find(L'\\', end + 1)) {
        std::wstring part = path.substr(0, end);
        // Another process may make the folder between the look and the call, so
        // ERROR_ALREADY_EXISTS is no failure.
        if (!detail::isFolder(detail::attributesOf(part)) &&
            !::CreateDirectoryW(part.c_str(), nullptr) && ::GetLastError() != ERROR_ALREADY_EXISTS)
            return cannotMake(forMessage, ::GetLastError());
        if (end == std::wstring::npos)
            break;
    }
    // A plain file of that name also gives ERROR_ALREADY_EXISTS, so the end of the path is looked
    // at once more.
    if (!detail::isFolder(detail::attributesOf(path)))
        return cannotMake(forMessage, ERROR_DIRECTORY);
    return Ok{};
}

// Made with default attributes, not the shipped file's: the copy must take appends.
Status copyFile(const std::wstring& from, const std::wstring& to, const std::string& name) {
    Handle in(::CreateFileW(from.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!in.valid())
        return sysError("辞書" + quoted(name) + "を開けませんでした", ::GetLastError());
    LARGE_INTEGER size;
    std::string bytes;
    if (!::GetFileSizeEx(in.get(), &size) ||
        !detail::readToEnd(in.get(), bytes, static_cast<std::size_t>(size.QuadPart),
                           static_cast<std::size_t>(detail::kMaxFileBytes)))
        return sysError("辞書" + quoted(name) + "を読めませんでした", ::GetLastError());
    Handle out(::CreateFileW(to.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr));
    // An empty dictionary has nothing to write and is still a good copy. Flush and close are part
    // of the test because a write may fail as late as that, and Handle's destructor would drop the
    // result.
    if (!out.valid() || (!bytes.empty() && !detail::writeAll(out.get(), bytes)) ||
        !::FlushFileBuffers(out.get()) || !out.close())
        return sysError("辞書" + quoted(name) + "を写せませんでした", ::GetLastError());
    return Ok{};
}

// Clears up as far as it can and reports nothing. It does not descend: a subfolder would stay and
// keep RemoveDirectoryW from succeeding.
void removeFolder(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                                     FindExSearchNameMatch, nullptr, 0);
    if (find != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                ::DeleteFileW((folder + L"\\" + found.cFileName).c_str());
        } while (::FindNextFileW(find, &found));
        ::FindClose(find);
    }
    ::RemoveDirectoryW(folder.c_str());
}

// The copies are made in a hidden folder beside the user's and renamed into place whole, so a
// start that is killed half-way leaves no user folder and the next start fills one afresh.
Result<std::string> makeUserFolder(const std::string& shipped, const std::string& user,
                                   const std::wstring& folder) {
    // The shipped folder is listed before anything is made, so a failure here leaves no trace on
    // the disk.
    auto files = ListFolder(shipped);
    if (!files)
        return files.error();
    std::optional<std::wstring> shippedWide = detail::Wide(shipped);
    if (!shippedWide)
        return detail::notUtf8(shipped);
    // folder must come without a trailing backslash, or the parent would be the folder itself. The
    // temporary folder goes into this parent so that the final rename stays on one volume.
    std::wstring parent = folder.substr(0, folder.rfind(L'\\'));
    if (Status s = makeFolders(parent, user); !s)
        return s.error();
    std::optional<std::wstring> base = detail::Wide(std::string(kFolderName));
    std::wstring temp;
    // A name left by an earlier run is passed over by counting up; after n reaches 64 the error is
    // returned.
    for (DWORD n = 0;; ++n) {
        temp = parent + L"\\." + *base + L"-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
               std::to_wstring(n);
        if (::CreateDirectoryW(temp.c_str(), nullptr))
            break;
        if (::GetLastError() != ERROR_ALREADY_EXISTS || n == 64)
            return cannotMake(user, ::GetLastError());
    }
    ::SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_HIDDEN);
    for (const std::string& name : DictionaryNames(files.value())) {
        std::optional<std::wstring> wideName = detail::Wide(name);
        // The shipped path and the name are joined as they stand, so shipped has to end in a
        // separator.
        Status s = wideName ? copyFile(*shippedWide + *wideName, temp + L"\\" + *wideName, name)
                            : Status(detail::notUtf8(name));
        if (!s) {
            removeFolder(temp);
            return s.error();
        }
    }
    // Without flags the move fails when the target exists, so a folder made meanwhile is kept.
    if (!::MoveFileExW(temp.c_str(), folder.c_str(), 0)) {
        // Saved first, because the calls in removeFolder overwrite the last error.
        DWORD err = ::GetLastError();
        removeFolder(temp);
        // Another start made it meanwhile: that one is the user's now.
        if (detail::isFolder(detail::attributesOf(folder)))
            return user;
        return cannotMake(user, err);
    }
    // A folder the user can see, though it was made hidden.
    ::SetFileAttributesW(folder.c_str(), FILE_ATTRIBUTE_NORMAL);
    return user;
}

} // namespace

Places PlacesFor(std::string programDir) {
    Places p{std::move(programDir), {}};
    wchar_t* path = nullptr;
    // On failure localAppData stays empty, which DictionaryFolder later turns into an error. The
    // buffer is released in both cases; CoTaskMemFree accepts null.
    if (SUCCEEDED(::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path)) && path)
        p.localAppData = detail::Utf8(path);
    ::CoTaskMemFree(path);
    return p;
}

// "C:\Local\" and "C:\Local" both give "C:\Local\mokorie\", then kFolderName and a backslash. An
// empty base gives an empty result instead of a path from the root of the current drive.
std::string UserFolderPath(const Places& places) {
    std::string base = places.localAppData;
    while (!base.empty() && base.back() == '\\')
        base.pop_back();
    if (base.empty())
        return {};
    return base + "\\" + std::string(kAppFolder) + "\\" + std::string(kFolderName) + "\\";
}

Result<std::string> DictionaryFolder(const Places& places) {
    std::optional<std::wstring> programDir = detail::Wide(places.programDir);
    if (!programDir)
        return detail::notUtf8(places.programDir);
    // The probe goes into the program's directory itself, while the path returned is the one
    // FolderPath derives from it.
    if (canWriteIn(*programDir))
        return FolderPath(places.programDir);
    std::string user = UserFolderPath(places);
    if (user.empty())
        return Error{"利用者の辞書フォルダの場所が分かりません (LOCALAPPDATA がありません)"};
    std::optional<std::wstring> wide = detail::Wide(user);
    if (!wide)
        return detail::notUtf8(user);
    std::wstring folder = withoutSeparator(*wide);
    DWORD attributes = detail::attributesOf(folder);
    // Existing is enough: the contents are neither compared with the shipped files nor added to.
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (!(attributes & FILE_ATTRIBUTE_DIRECTORY))
            return Error{"辞書フォルダ" + quoted(user) + "はフォルダではありません"};
        return user;
    }
    // Only "not found" means the folder may be made. Another cause, such as denied access, says
    // nothing about whether it exists and is reported.
    DWORD err = ::GetLastError();
    if (err != ERROR_FILE_NOT_FOUND && err != ERROR_PATH_NOT_FOUND)
        return cannotMake(user, err);
    return makeUserFolder(FolderPath(places.programDir), user, folder);
}

} // namespace dictionary
