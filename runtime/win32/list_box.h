#pragma once

#include "runtime/win32/ole.h"

#include <memory>
#include <string_view>

namespace runtime::win32 {

// List1: a no-data, owner-drawn LISTBOX over the entries held once, in the order added, one
// selection. The control keeps only the count; each row is drawn from the entries as it comes
// into view, so a million entries cost no string apiece. It takes presses itself instead of the
// control's own tracking, which would give it the focus and with it activate the palette.
class ListBox : public runtime::ListBox {
  public:
    // As on Linux: a row shows at most this many characters of its entry, which stays whole.
    static constexpr std::size_t kRowChars = 1000;

    ListBox(::HWND parent, HFONT font);
    ~ListBox() override;

    void AddItem(const std::u16string& text) override;
    void AddItems(dictionary::Entries&& entries) override;
    std::u16string Text() const override;
    int ListIndex() const override;
    void SetListIndex(int index) override;
    int ListCount() const override;
    std::u16string List(int index) const override;
    void Clear() override;
    void Move(int left, int top, int width, int height) override;

    ::HWND Handle() const { return hwnd_; }
    bool Dragging() const { return dragging_; }
    // What the row of an entry shows: the entry, cut after kRowChars characters with an
    // ellipsis, never between the two halves of a surrogate pair.
    std::u16string RowText(int index) const;
    // The form hands on the WM_DRAWITEM that the control sends it.
    void DrawItem(const DRAWITEMSTRUCT& item) const;
    // A new font: rows as high as its lines.
    void SetFont(HFONT font);
    // Run when the pointer moves over the list.
    std::function<void()> Hovered;
    // Drops on the list raise OLEDragDrop from here on.
    void AcceptDrops();

  private:
    static LRESULT CALLBACK Proc(::HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    int ItemAt(int y) const;
    void Press(LPARAM lParam);
    void Release(int button, WPARAM wParam, LPARAM lParam);
    void ScrollTo(WPARAM wParam);

    ::HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    dictionary::Entries entries_;
    std::unique_ptr<TextDropTarget> drop_;
    bool pressed_ = false;  // the left button went down on the list and has not come up
    bool dragged_ = false;  // since the last press
    bool dragging_ = false; // inside DragTextOut
    int pressIndex_ = -1;
    POINT pressAt_{};
};

} // namespace runtime::win32
