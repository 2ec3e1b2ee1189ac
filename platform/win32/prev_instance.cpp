#include "platform/prev_instance.h"

#include <string>

#include <windows.h>

#include <sddl.h>

namespace platform {
namespace {

std::string failure(const char* what) {
    return std::string(what) + " failed (error " + std::to_string(GetLastError()) + ")";
}

bool desktopName(std::wstring& name) {
    HDESK desk = GetThreadDesktop(GetCurrentThreadId());
    DWORD bytes = 0;
    GetUserObjectInformationW(desk, UOI_NAME, nullptr, 0, &bytes);
    if (bytes == 0)
        return false;
    std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
    if (!GetUserObjectInformationW(desk, UOI_NAME, text.data(), bytes, &bytes))
        return false;
    text.resize(wcsnlen(text.c_str(), text.size()));
    name = text;
    return true;
}

bool userSid(std::wstring& sid) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    DWORD bytes = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &bytes);
    std::string buffer(bytes, '\0');
    wchar_t* text = nullptr;
    bool ok = bytes > 0 && GetTokenInformation(token, TokenUser, buffer.data(), bytes, &bytes) &&
              ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid, &text);
    CloseHandle(token);
    if (ok) {
        sid = text;
        LocalFree(text);
    }
    return ok;
}

} // namespace

// A mutex in the session's own namespace, named for the desktop and the user: one copy per
// user and desktop. The handle is kept open until the process ends, however it ends.
InstanceCheck PrevInstance(const std::string&, Toolkit*) {
    std::wstring desk, sid;
    if (!desktopName(desk))
        return {InstanceCheck::Failed, failure("reading the desktop's name")};
    if (!userSid(sid))
        return {InstanceCheck::Failed, failure("reading the user's SID")};
    // A backslash would be taken for a namespace.
    for (wchar_t& c : desk)
        if (c == L'\\')
            c = L'_';
    std::wstring name = L"Local\\mokorie." + desk + L"." + sid;
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    if (!mutex)
        return {InstanceCheck::Failed, failure("CreateMutexW")};
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        CloseHandle(mutex);
        return {InstanceCheck::Earlier, {}};
    }
    return {InstanceCheck::First, {}};
}

} // namespace platform
