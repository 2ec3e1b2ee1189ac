#pragma once

#include "runtime/form_runtime.h"

#include <functional>

#include <windows.h>

namespace runtime::win32 {

// Combo1: a drop-down combo box with an edit field. The form window hands it the combo's
// WM_COMMAND notifications; CBN_DROPDOWN raises DropDown, Enter in the field KeyPress.
class ComboBox : public runtime::ComboBox {
  public:
    ComboBox(::HWND parent, HFONT font);
    ~ComboBox() override;

    void AddItem(const std::u16string& text) override;
    std::u16string Text() const override;
    void SetText(const std::u16string& text) override;
    int ListIndex() const override;
    void SetListIndex(int index) override;
    std::u16string List(int index) const override;
    int ListCount() const override;
    void Clear() override;
    int Height() const override;
    void Move(int left, int top, int width) override;
    void ZOrder() override;

    ::HWND Handle() const { return hwnd_; }
    ::HWND Field() const { return field_; }
    void OnNotify(WORD code);
    // Run when the pointer moves over the box or its field, and on a press there, before the
    // control's own handling.
    std::function<void()> Hovered, Pressed;

  private:
    static LRESULT CALLBACK Proc(::HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);

    ::HWND hwnd_ = nullptr;
    ::HWND field_ = nullptr;
    bool clickPending_ = false;
};

} // namespace runtime::win32
