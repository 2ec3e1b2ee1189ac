// Prints, as UTF-8, the text of wine notepad's edit field, or the texts inside the shown
// top-level windows of a title (a message box's prompt and buttons), one a line.
//   read_text notepad | read_text title TITLE
// Exits 1 when there is no such window.
#include "tests/win32/tools/tool_io.h"

namespace {

struct Search {
    std::wstring title;
    bool found = false;
};

BOOL CALLBACK PrintChild(HWND child, LPARAM) {
    tools::PrintLine(tools::WindowText(child));
    return TRUE;
}

BOOL CALLBACK PrintIfTitled(HWND window, LPARAM l) {
    auto* search = reinterpret_cast<Search*>(l);
    if (IsWindowVisible(window) && tools::WindowText(window) == search->title) {
        search->found = true;
        EnumChildWindows(window, PrintChild, 0);
    }
    return TRUE;
}

} // namespace

int main() {
    std::vector<std::wstring> args = tools::Arguments();
    if (args.size() == 1 && args[0] == L"notepad") {
        HWND notepad = FindWindowW(L"Notepad", nullptr);
        HWND edit = notepad ? FindWindowExW(notepad, nullptr, L"Edit", nullptr) : nullptr;
        if (!edit)
            return 1;
        tools::Print(tools::Utf8(tools::WindowText(edit)));
        return 0;
    }
    if (args.size() == 2 && args[0] == L"title") {
        Search search{args[1]};
        EnumWindows(PrintIfTitled, reinterpret_cast<LPARAM>(&search));
        return search.found ? 0 : 1;
    }
    tools::Print("usage: read_text notepad | read_text title TITLE\n");
    return 2;
}
