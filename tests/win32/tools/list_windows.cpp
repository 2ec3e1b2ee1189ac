// Lists the top-level windows as "handle visible x y width height class title", one a line,
// in UTF-8: to find the palette and the boxes among wine's windows.
#include "tests/win32/tools/tool_io.h"

#include <cstdio>

namespace {

BOOL CALLBACK PrintWindow(HWND window, LPARAM) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    RECT r{};
    GetWindowRect(window, &r);
    char head[128];
    std::snprintf(head, sizeof head, "0x%llx %d %ld %ld %ld %ld ",
                  static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)),
                  IsWindowVisible(window) ? 1 : 0, r.left, r.top, r.right - r.left,
                  r.bottom - r.top);
    tools::Print(head + tools::Utf8(name) + " " + tools::Utf8(tools::WindowText(window)) + "\n");
    return TRUE;
}

} // namespace

int main() {
    EnumWindows(PrintWindow, 0);
    return 0;
}
