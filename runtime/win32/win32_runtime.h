/*
 * Binds the form's runtime interface to one Win32 window: the control accessors forward to
 * window_, so the form's code works on real controls without naming them. They dereference window_
 * and shell_ unchecked, so both must be set before the first call. The references handed out stay
 * owned here and must not outlive this object.
 */
#pragma once

#include "runtime/form_runtime.h"
#include "runtime/win32/form_window.h"

#include <memory>

namespace runtime::win32 {

// The form runtime over Win32 controls. OLE is initialised for the thread while it lives.
class Win32Runtime : public FormRuntime {
  public:
    // shell null: the Windows shell's notification area.
    explicit Win32Runtime(std::unique_ptr<tray::Shell> shell = nullptr);
    ~Win32Runtime() override;

    Form& Me() override { return *window_; }
    runtime::ListBox& List1() override { return window_->List1(); }
    runtime::ComboBox& Combo1() override { return window_->Combo1(); }
    Timer& Timer1() override { return window_->Timer1(); }
    Timer& Timer2() override { return window_->Timer2(); }
    const PictureBox& Picture1() override { return picture1_; }
    const PictureBox& Picture2() override { return picture2_; }

    int MsgBox(const std::u16string& prompt, int buttons, const std::u16string& title) override;
    std::string AppPath() override;
    platform::InstanceCheck PrevInstance() override;
    tray::Shell& Shell() override { return *shell_; }
    int Run() override;

    FormWindow& Window() { return *window_; }

  private:
    bool oleReady_ = false;
    std::unique_ptr<tray::Shell> shell_;
    // Declared after shell_, so member destruction releases the window first, while the shell
    // still exists.
    std::unique_ptr<FormWindow> window_;
    ::HICON running_ = nullptr, paused_ = nullptr, windowIcon_ = nullptr;
    PictureBox picture1_, picture2_;
};

} // namespace runtime::win32
