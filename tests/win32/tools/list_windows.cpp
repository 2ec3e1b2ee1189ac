// Lists the top-level windows as "handle visible x y width height class title", one a line,
// in UTF-8: to find the palette and the boxes among wine's windows. With --children, each
// window's children follow it, indented, a list box with "items=N item-height=H" after it.
// With --foreground, the foreground window alone.
#include "tests/win32/tools/tool_io.h"

#include <cstdio>

namespace {

bool children = false;

void PrintOne(HWND window, const char* indent) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    RECT r{};
    GetWindowRect(window, &r);
    char head[160];
    std::snprintf(head, sizeof head, "%s0x%llx %d %ld %ld %ld %ld ", indent,
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)),
                  IsWindowVisible(window) ? 1 : 0, r.left, r.top, r.right - r.left,
                  r.bottom - r.top);
    std::string line = head + tools::Utf8(name) + " " + tools::Utf8(tools::WindowText(window));
    if (lstrcmpiW(name, L"ListBox") == 0) {
        LRESULT items = SendMessageW(window, LB_GETCOUNT, 0, 0);
        LRESULT height = SendMessageW(window, LB_GETITEMHEIGHT, 0, 0);
        line += " items=" + std::to_string(items) + " item-height=" + std::to_string(height);
    }
    tools::Print(line + "\n");
}

BOOL CALLBACK PrintChild(HWND window, LPARAM) {
    PrintOne(window, "  ");
    return TRUE;
}

BOOL CALLBACK PrintWindow(HWND window, LPARAM) {
    PrintOne(window, "");
    if (children)
        EnumChildWindows(window, PrintChild, 0);
    return TRUE;
}

} // namespace

int main() {
    for (const std::wstring& a : tools::Arguments()) {
        children = children || a == L"--children";
        if (a == L"--foreground") {
            if (HWND window = GetForegroundWindow())
                PrintOne(window, "");
            return 0;
        }
    }
    EnumWindows(PrintWindow, 0);
    return 0;
}
