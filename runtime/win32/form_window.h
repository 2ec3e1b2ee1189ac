#pragma once

#include "runtime/win32/combo_box.h"
#include "runtime/win32/form_timer.h"
#include "runtime/win32/list_box.h"

#include <memory>

namespace runtime::win32 {

// Form1's window: a borderless popup that is never activated by showing or clicking, with no
// task-bar button, so the window the user types in keeps the foreground. Its timers and its
// controls' notifications come through its window procedure.
class FormWindow : public Form {
  public:
    FormWindow();
    ~FormWindow() override;

    void SetCaption(const std::u16string& text) override;
    void Show() override;
    void Hide() override;
    bool Visible() const override;
    void Move(int left, int top, int width, int height) override;
    int ScaleWidth() const override;
    int ScaleHeight() const override;
    runtime::HWND hWnd() const override;
    runtime::HICON Icon() const override;
    void Unload(int exitCode) override;

    ::HWND Handle() const { return hwnd_; }
    void SetIcon(::HICON icon);
    ListBox& List1() { return *list_; }
    ComboBox& Combo1() { return *combo_; }
    FormTimer& Timer1() { return *timer1_; }
    FormTimer& Timer2() { return *timer2_; }

  private:
    static LRESULT CALLBACK Proc(::HWND, UINT, WPARAM, LPARAM);
    LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam);
    void TakeForeground();
    void SetActivatable(bool on);
    void SetDpi(UINT dpi);

    ::HWND hwnd_ = nullptr;
    HFONT font_ = nullptr;
    HBRUSH white_ = nullptr;
    ::HICON icon_ = nullptr;
    std::unique_ptr<ListBox> list_;
    std::unique_ptr<ComboBox> combo_;
    std::unique_ptr<FormTimer> timer1_, timer2_;
};

} // namespace runtime::win32
