// The list's OLE pieces on their own, for the cases under wine:
//   ole_probe drop        a window that takes drops of text; for each it prints "received "
//                         and the text (or "received nothing"), then asks with a box titled
//                         "drop-probe-box", as the form does
//   ole_probe drag TEXT   a window that drags TEXT out when pressed; prints "drag ended"
//   ole_probe data TEXT   the formats of the drag's data object and each one's bytes in hex
#include "runtime/win32/ole.h"
#include "runtime/win32/ole_text_data.h"
#include "tests/win32/tools/tool_io.h"

#include <cstdio>
#include <memory>

namespace {

using namespace runtime::win32;

constexpr wchar_t kClass[] = L"mokorie.tests.OleProbe";
// Stays empty in drop mode, where a press on the window therefore does nothing.
std::u16string dragText;

std::u16string U16(const std::wstring& w) {
    return std::u16string(w.begin(), w.end());
}
std::wstring Wide(const std::u16string& u) {
    return std::wstring(u.begin(), u.end());
}

// A press runs the entire drag before returning, then destroys the window, which ends Loop through
// the quit message.
LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_LBUTTONDOWN:
        if (!dragText.empty()) {
            DragTextOut(dragText);
            tools::Print("drag ended\n");
            DestroyWindow(window);
        }
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

// Gives null when the window cannot be made. Callers pass x = 300 for the drag window and 700 for
// the drop window; at 300 wide the first ends at 600, so the two can stand side by side without
// overlapping.
HWND OpenWindow(const wchar_t* title, int x) {
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = WindowProc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    c.lpszClassName = kClass;
    RegisterClassExW(&c);
    HWND window = CreateWindowExW(0, kClass, title, WS_OVERLAPPEDWINDOW, x, 200, 300, 200, nullptr,
                                  nullptr, c.hInstance, nullptr);
    if (window)
        ShowWindow(window, SW_SHOWNORMAL);
    return window;
}

int Loop() {
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return 0;
}

// Two lowercase digits a byte, in memory order: the UTF-16 unit for "A" gives "4100". The cast to
// unsigned char keeps bytes from 0x80 up from being sign-extended.
std::string Hex(const void* bytes, size_t size) {
    std::string out;
    char two[3];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(two, sizeof two, "%02x", static_cast<const unsigned char*>(bytes)[i]);
        out += two;
    }
    return out;
}

// Walks the formats the data object lists and asks it for each one, as a drop target would; a
// format it lists but does not deliver as global memory is printed as unreadable.
int DumpData(const std::u16string& text) {
    IDataObject* data = NewTextDataObject(text, kOfferUnicode | kOfferAnsi);
    IEnumFORMATETC* formats = nullptr;
    if (!data || data->EnumFormatEtc(DATADIR_GET, &formats) != S_OK)
        return 1;
    FORMATETC f;
    while (formats->Next(1, &f, nullptr) == S_OK) {
        STGMEDIUM medium{};
        std::string line = "format " + std::to_string(f.cfFormat);
        if (data->GetData(&f, &medium) == S_OK && medium.tymed == TYMED_HGLOBAL) {
            const void* p = GlobalLock(medium.hGlobal);
            // GlobalSize tells the size of the allocated block, which may be larger than what was
            // asked for, so the hex can run past the text's terminator.
            line += " " + Hex(p, GlobalSize(medium.hGlobal));
            GlobalUnlock(medium.hGlobal);
            // Frees the memory GetData handed over, so it comes after the bytes are read and the
            // block unlocked.
            ReleaseStgMedium(&medium);
        } else {
            line += " unreadable";
        }
        tools::Print(line + "\n");
    }
    formats->Release();
    // The enumerator is released first, so that a reference it may hold on the data object is not
    // counted; 0 means that nobody holds the object any more.
    ULONG left = data->Release();
    tools::Print("references left " + std::to_string(left) + "\n");
    return 0;
}

} // namespace

int main() {
    std::vector<std::wstring> args = tools::Arguments();
    if (args.empty() || OleInitialize(nullptr) != S_OK)
        return 2;
    // Stays 2 when the mode is unknown or "data" or "drag" does not come with exactly one text.
    int status = 2;
    if (args[0] == L"data" && args.size() == 2) {
        status = DumpData(U16(args[1]));
    } else if (args[0] == L"drag" && args.size() == 2) {
        dragText = U16(args[1]);
        status = OpenWindow(L"drag-probe", 300) ? Loop() : 1;
    } else if (args[0] == L"drop") {
        HWND window = OpenWindow(L"drop-probe", 700);
        // Lives through Loop and goes out of scope at the end of this branch, before
        // OleUninitialize.
        auto target =
            window ? TextDropTarget::Register(
                         HandleToLong(window),
                         [window](const runtime::DataObject& data) {
                             tools::Print(data.hasText
                                              ? "received " + tools::Utf8(Wide(data.text)) + "\n"
                                              : "received nothing\n");
                             // The box runs its own message loop and returns when it is closed, so
                             // "answered" marks that moment.
                             MessageBoxW(window, L"dropped", L"drop-probe-box", MB_OK);
                             tools::Print("answered\n");
                         })
                   : nullptr;
        status = target ? Loop() : 1;
    }
    OleUninitialize();
    return status;
}
