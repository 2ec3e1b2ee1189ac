#include "runtime/win32/list_box.h"

#include "platform/win32/handles.h"
#include "runtime/win32/mouse_state.h"
#include "runtime/win32/wide.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstdlib>
#include <optional>

namespace runtime::win32 {

using platform::win32::ToSeam;
namespace {

constexpr UINT_PTR kSubclassId = 1;
constexpr DWORD kStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT |
                         LBS_NODATA | LBS_OWNERDRAWFIXED;
constexpr char16_t kEllipsis = u'\u2026';
constexpr int kTextIndent = 2; // pixels between the row's left edge and its text

bool isHighSurrogate(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}

int lineHeight(::HWND hwnd, HFONT font) {
    HDC dc = GetDC(hwnd);
    if (!dc)
        return 0;
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRICW tm{};
    int h = GetTextMetricsW(dc, &tm) ? tm.tmHeight : 0;
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return h;
}

// Kept from drawing while its rows change, and drawn once when its paint comes: wine's list box
// draws its themed scroll bar at once at every change of it (twice when the bar appears, some
// milliseconds each), and keeps WM_SETREDRAW to itself, where Windows' hands it on to
// DefWindowProc, which takes the window out of drawing.
class Quiet {
  public:
    explicit Quiet(::HWND hwnd) : hwnd_(hwnd) {
        SendMessageW(hwnd_, WM_SETREDRAW, FALSE, 0);
        stillDrawn_ = GetWindowLongW(hwnd_, GWL_STYLE) & WS_VISIBLE;
        if (stillDrawn_)
            DefWindowProcW(hwnd_, WM_SETREDRAW, FALSE, 0);
    }
    ~Quiet() {
        SendMessageW(hwnd_, WM_SETREDRAW, TRUE, 0);
        if (stillDrawn_)
            DefWindowProcW(hwnd_, WM_SETREDRAW, TRUE, 0);
        RedrawWindow(hwnd_, nullptr, nullptr, RDW_ERASE | RDW_FRAME | RDW_INVALIDATE);
    }
    Quiet(const Quiet&) = delete;
    Quiet& operator=(const Quiet&) = delete;

  private:
    ::HWND hwnd_;
    bool stillDrawn_ = false;
};

// Only a list whose scroll bar shows, or is to show, is kept quiet: that costs some round trips
// to wineserver of its own, which a short list need not pay. The bar's window style says
// whether it shows.
bool barShown(::HWND hwnd) {
    return GetWindowLongW(hwnd, GWL_STYLE) & WS_VSCROLL;
}

bool overflows(::HWND hwnd, std::size_t rows) {
    RECT r{};
    LRESULT h = SendMessageW(hwnd, LB_GETITEMHEIGHT, 0, 0);
    if (!GetClientRect(hwnd, &r) || h == LB_ERR || h <= 0)
        return true;
    return rows > static_cast<std::size_t>(r.bottom / h);
}

} // namespace

ListBox::ListBox(::HWND parent, HFONT font) {
    // The scroll bar on the left, so that the rows reach the right edge, which is the screen's.
    hwnd_ = CreateWindowExW(WS_EX_CLIENTEDGE | WS_EX_LEFTSCROLLBAR, L"LISTBOX", L"", kStyle, 0, 0,
                            0, 0, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    SetFont(font);
    SetWindowSubclass(hwnd_, Proc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

ListBox::~ListBox() {
    drop_.reset();
    if (hwnd_)
        RemoveWindowSubclass(hwnd_, Proc, kSubclassId);
}

void ListBox::AcceptDrops() {
    drop_ = TextDropTarget::Register(ToSeam(hwnd_), [this](const DataObject& data) {
        if (OLEDragDrop)
            OLEDragDrop(data);
    });
}

void ListBox::SetFont(HFONT font) {
    font_ = font;
    SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // An owner-drawn list takes its row height from us, not from the font.
    if (int h = lineHeight(hwnd_, font); h > 0)
        SendMessageW(hwnd_, LB_SETITEMHEIGHT, 0, MAKELPARAM(h, 0));
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void ListBox::AddItem(const std::u16string& text) {
    entries_.Append(text);
    // A no-data list ignores the item's data: this adds one row at the end.
    SendMessageW(hwnd_, LB_ADDSTRING, 0, 0);
}

void ListBox::AddItems(dictionary::Entries&& entries) {
    if (entries.empty())
        return;
    entries_.Append(std::move(entries));
    std::optional<Quiet> quiet;
    if (hwnd_ && (barShown(hwnd_) || overflows(hwnd_, entries_.size())))
        quiet.emplace(hwnd_);
    SendMessageW(hwnd_, LB_SETCOUNT, entries_.size(), 0);
}

std::u16string ListBox::Text() const {
    int i = ListIndex();
    return i >= 0 ? List(i) : std::u16string();
}

int ListBox::ListIndex() const {
    LRESULT i = SendMessageW(hwnd_, LB_GETCURSEL, 0, 0);
    return i == LB_ERR ? -1 : static_cast<int>(i);
}

void ListBox::SetListIndex(int index) {
    SendMessageW(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int ListBox::ListCount() const {
    return static_cast<int>(SendMessageW(hwnd_, LB_GETCOUNT, 0, 0));
}

std::u16string ListBox::List(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return {};
    return std::u16string(entries_[static_cast<std::size_t>(index)]);
}

std::u16string ListBox::RowText(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size())
        return {};
    std::u16string_view entry = entries_[static_cast<std::size_t>(index)];
    if (entry.size() <= kRowChars)
        return std::u16string(entry);
    std::size_t cut = kRowChars;
    if (isHighSurrogate(entry[cut - 1]))
        --cut;
    std::u16string row(entry.substr(0, cut));
    row += kEllipsis;
    return row;
}

void ListBox::DrawItem(const DRAWITEMSTRUCT& item) const {
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    if (item.itemID == static_cast<UINT>(-1)) { // an empty list that has the focus
        if (item.itemState & ODS_FOCUS)
            DrawFocusRect(dc, &r);
        return;
    }
    bool selected = item.itemState & ODS_SELECTED;
    COLORREF oldBack = SetBkColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
    COLORREF oldText =
        SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    HGDIOBJ oldFont = font_ ? SelectObject(dc, font_) : nullptr;
    std::u16string row = RowText(static_cast<int>(item.itemID));
    ExtTextOutW(dc, r.left + kTextIndent, r.top, ETO_OPAQUE | ETO_CLIPPED, &r, Wide(row),
                static_cast<UINT>(row.size()), nullptr);
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(dc, &r);
    if (oldFont)
        SelectObject(dc, oldFont);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
}

void ListBox::Clear() {
    std::optional<Quiet> quiet;
    if (barShown(hwnd_))
        quiet.emplace(hwnd_);
    SendMessageW(hwnd_, LB_RESETCONTENT, 0, 0);
    entries_ = {};
}

void ListBox::Move(int left, int top, int width, int height) {
    // The right edge of the client edge lies past the form's, so that the rows reach the
    // screen's right edge where a pointer pushed against it stops.
    MoveWindow(hwnd_, left, top, width + GetSystemMetrics(SM_CXEDGE), height, TRUE);
}

// Rows are all one height; LB_ITEMFROMPOINT would cut indices to 16 bits.
int ListBox::ItemAt(int y) const {
    LRESULT h = SendMessageW(hwnd_, LB_GETITEMHEIGHT, 0, 0);
    if (h == LB_ERR || h <= 0 || y < 0)
        return -1;
    LRESULT top = SendMessageW(hwnd_, LB_GETTOPINDEX, 0, 0);
    long long i = static_cast<long long>(top) + y / h;
    return i < ListCount() ? static_cast<int>(i) : -1;
}

void ListBox::Press(LPARAM lParam) {
    pressAt_ = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    pressIndex_ = ItemAt(pressAt_.y);
    // A press below the last entry leaves none selected.
    SetListIndex(pressIndex_);
    pressed_ = true;
    dragged_ = false;
    SetCapture(hwnd_);
}

void ListBox::Release(int button, WPARAM wParam, LPARAM lParam) {
    if (button == vbLeftButton) {
        bool wasPressed = pressed_;
        pressed_ = false;
        if (GetCapture() == hwnd_)
            ReleaseCapture();
        // The release that ends a drag of an entry is not a click on it.
        if (!wasPressed || dragged_)
            return;
    }
    if (MouseUp)
        MouseUp(button, ShiftOf(wParam), static_cast<float>(GET_X_LPARAM(lParam)),
                static_cast<float>(GET_Y_LPARAM(lParam)));
}

LRESULT ListBox::OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        Press(lParam);
        return 0;
    case WM_MOUSEMOVE:
        if (Hovered)
            Hovered();
        if (pressed_ && pressIndex_ >= 0 && (wParam & MK_LBUTTON)) {
            int dx = std::abs(GET_X_LPARAM(lParam) - pressAt_.x);
            int dy = std::abs(GET_Y_LPARAM(lParam) - pressAt_.y);
            if (dx > GetSystemMetrics(SM_CXDRAG) || dy > GetSystemMetrics(SM_CYDRAG)) {
                pressed_ = false;
                dragged_ = true;
                ReleaseCapture();
                dragging_ = true;
                DragTextOut(List(pressIndex_));
                dragging_ = false;
            }
        }
        return 0;
    case WM_VSCROLL:
        if (LOWORD(wParam) == SB_THUMBTRACK || LOWORD(wParam) == SB_THUMBPOSITION) {
            ScrollTo(wParam);
            return 0;
        }
        break;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<::HWND>(lParam) != hwnd_)
            pressed_ = false;
        return 0;
    case WM_LBUTTONUP:
        Release(vbLeftButton, wParam, lParam);
        return 0;
    case WM_RBUTTONUP:
        Release(vbRightButton, wParam, lParam);
        return 0;
    case WM_MBUTTONUP:
        Release(vbMiddleButton, wParam, lParam);
        return 0;
    }
    return DefSubclassProc(hwnd_, msg, wParam, lParam);
}

// The thumb's place in the message has 16 bits; past 65,535 rows it is read from the bar.
void ListBox::ScrollTo(WPARAM wParam) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_TRACKPOS;
    if (!GetScrollInfo(hwnd_, SB_VERT, &info))
        info.nTrackPos = HIWORD(wParam);
    SendMessageW(hwnd_, LB_SETTOPINDEX, static_cast<WPARAM>(info.nTrackPos), 0);
}

LRESULT CALLBACK ListBox::Proc(::HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR,
                               DWORD_PTR self) {
    auto* list = reinterpret_cast<ListBox*>(self);
    if (msg == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, Proc, kSubclassId);
        list->hwnd_ = nullptr;
        return DefSubclassProc(hwnd, msg, wParam, lParam);
    }
    return list->OnMessage(msg, wParam, lParam);
}

} // namespace runtime::win32
