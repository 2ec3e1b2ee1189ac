// A window that drags the text of its command line out through OLE when pressed, and prints
// how the drag ended: "drop copy", "drop none" (refused), "cancel", ...
//   drag_source [--formats=unicode|ansi|both|none] TEXT
#include "runtime/win32/ole_text_data.h"
#include "tests/win32/tools/tool_io.h"

namespace {

using namespace runtime::win32;

constexpr wchar_t kClass[] = L"mokorie.tests.DragSource";
constexpr wchar_t kTitle[] = L"drag-source";
constexpr int kWidth = 240, kHeight = 120;

// Set from the command line before the window exists, then read by both painting and the drag.
std::wstring text;
unsigned formats = kOfferUnicode;

std::string Effect(DWORD effect) {
    switch (effect) {
    case DROPEFFECT_NONE:
        return "none";
    case DROPEFFECT_COPY:
        return "copy";
    case DROPEFFECT_MOVE:
        return "move";
    default:
        return "effect " + std::to_string(effect);
    }
}

// Runs one whole drag inside the button press. DoDragDrop has its own message loop and returns
// only once the drag has ended, so the outcome can be printed right after it.
void Drag(HWND window) {
    // Copies unit by unit; wchar_t is 16 bits wide on Windows, so surrogate pairs come through
    // unchanged.
    std::u16string u16(text.begin(), text.end());
    IDataObject* data = NewTextDataObject(u16, formats);
    IDropSource* source = NewDropSource();
    DWORD effect = DROPEFFECT_NONE;
    // Move is offered too: the target should still choose a copy.
    HRESULT result = DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE, &effect);
    source->Release();
    data->Release();
    // Both a drop and a cancel come back as success codes, so they are told apart by value; any
    // other result is printed as a number.
    if (result == DRAGDROP_S_DROP)
        tools::Print("drop " + Effect(effect) + "\n");
    else if (result == DRAGDROP_S_CANCEL)
        tools::Print("cancel\n");
    else
        tools::Print("failed " + std::to_string(static_cast<unsigned long>(result)) + "\n");
    // WM_DESTROY posts the quit message, so one run of the program makes one drag.
    DestroyWindow(window);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    case WM_LBUTTONDOWN:
        Drag(window);
        return 0;
    // BeginPaint marks the window as painted; without it WM_PAINT would keep coming back.
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        RECT r;
        GetClientRect(window, &r);
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace

int main() {
    std::vector<std::wstring> args = tools::Arguments();
    // Any argument that is not one of the four options becomes the text, and the last one wins.
    for (const std::wstring& a : args) {
        if (a == L"--formats=unicode")
            formats = kOfferUnicode;
        else if (a == L"--formats=ansi")
            formats = kOfferAnsi;
        else if (a == L"--formats=both")
            formats = kOfferUnicode | kOfferAnsi;
        else if (a == L"--formats=none")
            formats = kOfferNone;
        else
            text = a;
    }
    // DoDragDrop needs OLE initialized on the thread that calls it, which is this one.
    if (OleInitialize(nullptr) != S_OK)
        return 2;
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.lpfnWndProc = WindowProc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    c.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    c.lpszClassName = kClass;
    RegisterClassExW(&c);
    // Topmost, so that ordinary windows do not cover it and take the press.
    HWND window = CreateWindowExW(WS_EX_TOPMOST, kClass, kTitle, WS_OVERLAPPEDWINDOW, 300, 300,
                                  kWidth, kHeight, nullptr, nullptr, c.hInstance, nullptr);
    if (!window)
        return 2;
    ShowWindow(window, SW_SHOWNORMAL);
    MSG m;
    // GetMessageW gives 0 for the quit message and -1 for an error; the comparison ends the loop
    // on both.
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    OleUninitialize();
    return 0;
}
