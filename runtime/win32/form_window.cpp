#include "runtime/win32/form_window.h"

#include "platform/win32/handles.h"
#include "platform/win32/screen_measures.h"
#include "runtime/win32/mouse_state.h"
#include "runtime/win32/ui_font.h"
#include "runtime/win32/wide.h"

#include <windowsx.h>

namespace runtime::win32 {

using platform::win32::ToSeam;
namespace {

constexpr wchar_t kClassName[] = L"mokorie.Form1";
constexpr UINT_PTR kTimer1Id = 1, kTimer2Id = 2;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr DWORD kStyle = WS_POPUP | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;

ATOM registerClass() {
    static ATOM atom = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = DefWindowProcW; // replaced by the form's own once it is made
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        wc.lpszClassName = kClassName;
        return RegisterClassExW(&wc);
    }();
    return atom;
}

} // namespace

FormWindow::FormWindow() {
    registerClass();
    hwnd_ = CreateWindowExW(kExStyle, kClassName, L"", kStyle, 0, 0, 0, 0, nullptr, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc));
    font_ = MessageFont();
    white_ = CreateSolidBrush(kWhite);
    // Tab order: the list first, the chooser last.
    list_ = std::make_unique<ListBox>(hwnd_, font_);
    combo_ = std::make_unique<ComboBox>(hwnd_, font_);
    // Under an X window manager the request for the keyboard comes with the press, before the
    // press itself: the palette can be activated while the pointer is over the chooser.
    combo_->Hovered = [this] { SetActivatable(true); };
    combo_->Pressed = [this] { TakeForeground(); };
    list_->Hovered = [this] { SetActivatable(false); };
    timer1_ = std::make_unique<FormTimer>(hwnd_, kTimer1Id);
    timer2_ = std::make_unique<FormTimer>(hwnd_, kTimer2Id);
}

FormWindow::~FormWindow() {
    timer1_.reset();
    timer2_.reset();
    // The list's drop target goes before its window.
    list_.reset();
    combo_.reset();
    if (hwnd_) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
    if (white_)
        DeleteObject(white_);
    if (font_)
        DeleteObject(font_);
}

void FormWindow::SetCaption(const std::u16string& text) {
    SetWindowTextW(hwnd_, Wide(text));
}

void FormWindow::SetIcon(::HICON icon) {
    icon_ = icon;
    SendMessageW(hwnd_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    SendMessageW(hwnd_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
}

void FormWindow::Show() {
    ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
}

void FormWindow::Hide() {
    // Hiding the window a drag started from would end the drag; the next hide after it applies.
    if (list_ && list_->Dragging())
        return;
    // Every tick away from the strip hides the palette: a hidden one asks nothing of the system.
    if (GetWindowLongPtrW(hwnd_, GWL_STYLE) & WS_VISIBLE)
        ShowWindow(hwnd_, SW_HIDE);
    SetActivatable(false);
}

// Typing a name needs the keyboard: the palette takes the foreground for that moment, as the
// press is our thread's own input, and can be activated until it is hidden; the hand-backs of
// the timers and the list return the foreground to the paste target.
void FormWindow::TakeForeground() {
    SetActivatable(true);
    SetForegroundWindow(hwnd_);
}

// A window that cannot be activated is also one that an X window manager never gives the
// keyboard to (wine marks it so), whoever asks.
void FormWindow::SetActivatable(bool on) {
    LONG_PTR ex = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
    LONG_PTR want = on ? ex & ~LONG_PTR(WS_EX_NOACTIVATE) : ex | WS_EX_NOACTIVATE;
    if (want != ex)
        SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, want);
}

void FormWindow::SetDpi(UINT dpi) {
    HFONT font = MessageFont(dpi);
    if (list_)
        list_->SetFont(font);
    if (combo_)
        SendMessageW(combo_->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    if (font_)
        DeleteObject(font_);
    font_ = font;
}

bool FormWindow::Visible() const {
    return IsWindowVisible(hwnd_) != FALSE;
}

void FormWindow::Move(int left, int top, int width, int height) {
    SetWindowPos(hwnd_, nullptr, left, top, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

int FormWindow::ScaleWidth() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return r.right - r.left;
}

int FormWindow::ScaleHeight() const {
    RECT r{};
    GetClientRect(hwnd_, &r);
    return r.bottom - r.top;
}

runtime::HWND FormWindow::hWnd() const {
    return ToSeam(hwnd_);
}

runtime::HICON FormWindow::Icon() const {
    return static_cast<runtime::HICON>(ToSeam(icon_));
}

void FormWindow::Unload(int exitCode) {
    // The loop ends once the handler has returned; the window goes with the runtime.
    PostQuitMessage(exitCode);
}

LRESULT FormWindow::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_MOUSEMOVE:
        // Also the notification icon's callback: the mouse message's number as x.
        if (MouseMove)
            MouseMove(ButtonsOf(wParam), ShiftOf(wParam), static_cast<float>(GET_X_LPARAM(lParam)),
                      static_cast<float>(GET_Y_LPARAM(lParam)));
        return 0;
    case WM_TIMER:
        if (!timer1_ || !timer2_)
            return 0;
        if (wParam == timer1_->Id())
            timer1_->Tick();
        else if (wParam == timer2_->Id())
            timer2_->Tick();
        return 0;
    case WM_COMMAND:
        if (combo_ && reinterpret_cast<::HWND>(lParam) == combo_->Handle())
            combo_->OnNotify(HIWORD(wParam));
        return 0;
    case WM_DRAWITEM:
        if (auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            list_ && item->hwndItem == list_->Handle()) {
            list_->DrawItem(*item);
            return TRUE;
        }
        break;
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
        // The chooser's field and its open list are white; List1 keeps the system's colours.
        if (list_ && reinterpret_cast<::HWND>(lParam) == list_->Handle())
            break;
        SetBkColor(reinterpret_cast<HDC>(wParam), kWhite);
        return reinterpret_cast<LRESULT>(white_);
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_WINDOWPOSCHANGING:
        // Raising the palette into the topmost band is not activating it; only the chooser's
        // press takes the foreground.
        if (GetWindowLongPtrW(hwnd_, GWL_EXSTYLE) & WS_EX_NOACTIVATE)
            reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOACTIVATE;
        break;
    case WM_DISPLAYCHANGE:
    case WM_SETTINGCHANGE:
        // The strip's measures are read anew at the next tick.
        platform::win32::NoteScreenChange();
        break;
    case WM_DPICHANGED:
        // The palette's own monitor was scaled, or it moved to another: the controls take the
        // font for the new DPI, and the next showing places the palette by start-up's rules
        // with the new factor, not at the rectangle Windows suggests.
        platform::win32::NoteScreenChange();
        SetDpi(LOWORD(wParam));
        return 0;
    case WM_CLOSE:
        return 0; // the form ends only by unloading
    }
    return DefWindowProcW(hwnd_, msg, wParam, lParam);
}

LRESULT CALLBACK FormWindow::Proc(::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<FormWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self)
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    return self->OnMessage(msg, wParam, lParam);
}

} // namespace runtime::win32
