// The bare Win32 tick the program's idle cost is measured against: a hidden window, one
// SetTimer of 1 ms, and at each tick the two queries of Timer2, the pointer and the foreground
// window. Counts its ticks into the file named by its argument.
#include "bench/win32/tick_counter.h"

#include <memory>

namespace {

std::unique_ptr<TickCounter> counter;
volatile LONG sink;

LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_TIMER) {
        POINT p;
        GetCursorPos(&p);
        HWND foreground = GetForegroundWindow();
        sink = p.x + static_cast<LONG>(reinterpret_cast<INT_PTR>(foreground) & 1);
        counter->Tick();
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wParam, lParam);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 2)
        return 2;
    counter = std::make_unique<TickCounter>(argv[1]);
    WNDCLASSW wc{};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"bare_tick";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0,
                                nullptr, nullptr, wc.hInstance, nullptr);
    SetTimer(hwnd, 1, 1, nullptr);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        DispatchMessageW(&msg);
    return 0;
}
