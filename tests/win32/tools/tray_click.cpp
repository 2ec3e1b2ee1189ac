// Clicks wine's notification icon from the Win32 side: posts a button's press and release to
// the window of the notification area that shows the icon, which reports them to the icon's
// owner as the shell does. Wine 8's icons docked in an XEmbed tray on this desk are neither
// drawn nor reached by X clicks, so the cases click them here.
//   tray_click left|right
// Exits 1 when no icon is shown.
#include "tests/win32/tools/tool_io.h"

namespace {

HWND found = nullptr;

BOOL CALLBACK FindIcon(HWND window, LPARAM) {
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    if (lstrcmpW(name, L"__winex11_tray_icon") == 0 && IsWindowVisible(window)) {
        found = window;
        return FALSE;
    }
    EnumChildWindows(window, FindIcon, 0);
    return found ? FALSE : TRUE;
}

} // namespace

int main() {
    std::vector<std::wstring> args = tools::Arguments();
    if (args.size() != 1 || (args[0] != L"left" && args[0] != L"right"))
        return 2;
    EnumWindows(FindIcon, 0);
    if (!found)
        return 1;
    bool left = args[0] == L"left";
    LPARAM centre = MAKELPARAM(8, 8);
    PostMessageW(found, left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, left ? MK_LBUTTON : MK_RBUTTON,
                 centre);
    PostMessageW(found, left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, centre);
    return 0;
}
