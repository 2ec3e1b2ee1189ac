#include "runtime/win32/combo_box.h"

#include "runtime/win32/wide.h"

#include <commctrl.h>

namespace runtime::win32 {
namespace {

constexpr UINT_PTR kSubclassId = 2;
constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
constexpr int kDroppedRows = 12; // rows of the open list
constexpr UINT kRaiseClick = WM_APP + 1;
const ::HWND kTop = nullptr; // HWND_TOP, which names the seam's HWND in this namespace

} // namespace

ComboBox::ComboBox(::HWND parent, HFONT font) {
    hwnd_ = CreateWindowExW(0, L"COMBOBOX", L"", kStyle, 0, 0, 0, 0, parent, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    if (GetComboBoxInfo(hwnd_, &info))
        field_ = info.hwndItem;
    SetWindowSubclass(hwnd_, Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
    if (field_)
        SetWindowSubclass(field_, Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

ComboBox::~ComboBox() {
    if (field_ && IsWindow(field_))
        RemoveWindowSubclass(field_, Proc, kSubclassId);
    if (hwnd_ && IsWindow(hwnd_))
        RemoveWindowSubclass(hwnd_, Proc, kSubclassId);
}

void ComboBox::AddItem(const std::u16string& text) {
    SendMessageW(hwnd_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(text)));
}

std::u16string ComboBox::Text() const {
    int n = GetWindowTextLengthW(hwnd_);
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    n = GetWindowTextW(hwnd_, text.data(), n + 1);
    text.resize(static_cast<std::size_t>(n > 0 ? n : 0));
    return FromWide(text);
}

void ComboBox::SetText(const std::u16string& text) {
    // The item of that name, compared exactly (CB_FINDSTRINGEXACT ignores case), becomes the
    // current one, so that an arrow key goes on from it, not to the first item; CB_SETCURSEL
    // notifies nothing.
    int count = ListCount();
    for (int i = 0; i < count; ++i) {
        if (List(i) == text) {
            SetListIndex(i);
            return;
        }
    }
    SetWindowTextW(hwnd_, Wide(text));
}

int ComboBox::ListIndex() const {
    LRESULT i = SendMessageW(hwnd_, CB_GETCURSEL, 0, 0);
    return i == CB_ERR ? -1 : static_cast<int>(i);
}

void ComboBox::SetListIndex(int index) {
    // CB_SETCURSEL sends no notification: choosing by code raises nothing.
    SendMessageW(hwnd_, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::u16string ComboBox::List(int index) const {
    LRESULT n = SendMessageW(hwnd_, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (n == CB_ERR)
        return {};
    std::wstring text(static_cast<std::size_t>(n) + 1, L'\0');
    n = SendMessageW(hwnd_, CB_GETLBTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(n == CB_ERR ? 0 : static_cast<std::size_t>(n));
    return FromWide(text);
}

int ComboBox::ListCount() const {
    return static_cast<int>(SendMessageW(hwnd_, CB_GETCOUNT, 0, 0));
}

void ComboBox::Clear() {
    SendMessageW(hwnd_, CB_RESETCONTENT, 0, 0);
}

int ComboBox::Height() const {
    RECT r{};
    GetWindowRect(hwnd_, &r);
    return r.bottom - r.top;
}

void ComboBox::Move(int left, int top, int width) {
    // A drop-down combo's window is as high as its closed box; the height given is the open
    // list's.
    LRESULT row = SendMessageW(hwnd_, CB_GETITEMHEIGHT, 0, 0);
    int dropped = Height() + static_cast<int>(row > 0 ? row : 0) * kDroppedRows;
    MoveWindow(hwnd_, left, top, width, dropped, TRUE);
}

void ComboBox::ZOrder() {
    SetWindowPos(hwnd_, kTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void ComboBox::OnNotify(WORD code) {
    switch (code) {
    case CBN_DROPDOWN:
        // Sent before the list opens: what DropDown puts in it is what the user sees.
        if (DropDown)
            DropDown();
        return;
    case CBN_SELCHANGE:
        // In the open list every arrow key and typed letter moves the selection; its end is
        // the choice. In the closed box an arrow key is the choice.
        if (SendMessageW(hwnd_, CB_GETDROPPEDSTATE, 0, 0))
            return;
        break;
    case CBN_SELENDOK:
        break;
    default:
        return;
    }
    // A choice with the mouse sends both, in an order of the control's own: one Click for the
    // two, raised once the control has finished.
    if (!clickPending_)
        clickPending_ = PostMessageW(hwnd_, kRaiseClick, 0, 0) != 0;
}

LRESULT CALLBACK ComboBox::Proc(::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR self) {
    auto* combo = reinterpret_cast<ComboBox*>(self);
    switch (msg) {
    case WM_MOUSEMOVE:
        if (combo->Hovered)
            combo->Hovered();
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        if (combo->Pressed)
            combo->Pressed();
        break;
    case WM_KEYDOWN:
    case WM_CHAR:
        // Enter in the field neither adds its text nor chooses by itself: the form decides, once
        // for the key's WM_CHAR. In the open list it chooses.
        if (wParam == VK_RETURN && hwnd == combo->field_ &&
            !SendMessageW(combo->hwnd_, CB_GETDROPPEDSTATE, 0, 0)) {
            if (msg == WM_CHAR && combo->KeyPress)
                combo->KeyPress(vbKeyReturn);
            return 0;
        }
        break;
    case kRaiseClick:
        combo->clickPending_ = false;
        if (combo->Click)
            combo->Click();
        return 0;
    case WM_NCDESTROY:
        RemoveWindowSubclass(hwnd, Proc, kSubclassId);
        if (hwnd == combo->hwnd_)
            combo->hwnd_ = nullptr;
        else
            combo->field_ = nullptr;
        break;
    }
    return DefSubclassProc(hwnd, msg, wParam, lParam);
}

} // namespace runtime::win32
