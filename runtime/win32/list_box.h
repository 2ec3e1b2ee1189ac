#pragma once

#include "runtime/win32/ole.h"

#include <memory>

namespace runtime::win32 {

// List1: a LISTBOX in the order added, one selection. It takes presses itself instead of the
// control's own tracking, which would give it the focus and with it activate the palette. The
// entries are kept whole beside the control, which would cut an entry at a NUL character.
class ListBox : public runtime::ListBox {
  public:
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

    ::HWND hwnd_ = nullptr;
    dictionary::Entries entries_;
    std::unique_ptr<TextDropTarget> drop_;
    bool pressed_ = false;  // the left button went down on the list and has not come up
    bool dragged_ = false;  // since the last press
    bool dragging_ = false; // inside DragTextOut
    int pressIndex_ = -1;
    POINT pressAt_{};
};

} // namespace runtime::win32
