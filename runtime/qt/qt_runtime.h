#pragma once

#include "runtime/form_runtime.h"
#include "runtime/qt/form_timer.h"
#include "runtime/qt/form_window.h"
#include "runtime/qt/qt_toolkit.h"

#include <QApplication>

#include <memory>

namespace tray {
class NotificationArea;
}

namespace runtime::qt {

// The form runtime over Qt Widgets on X11, for the display it names, showing its icons in the
// given notification area. A QApplication exists before it is made.
class QtRuntime : public FormRuntime {
  public:
    QtRuntime(std::string display, std::unique_ptr<tray::NotificationArea> shell,
              std::unique_ptr<QApplication> app = nullptr);
    ~QtRuntime() override;

    Form& Me() override { return *window_; }
    runtime::ListBox& List1() override { return *window_->List1; }
    runtime::ComboBox& Combo1() override { return *window_->Combo1; }
    Timer& Timer1() override { return timer1_; }
    Timer& Timer2() override { return timer2_; }
    const PictureBox& Picture1() override { return picture1_; }
    const PictureBox& Picture2() override { return picture2_; }

    int MsgBox(const std::u16string& prompt, int buttons, const std::u16string& title) override;
    std::string AppPath() override;
    platform::InstanceCheck PrevInstance() override;
    tray::Shell& Shell() override;
    int Run() override;

    // The icons that this form names as their owner call back to it; the runtime's own form
    // is answered from the start.
    void AnswerTrayFor(Form& form);

  private:
    std::unique_ptr<QApplication> app_;
    std::string display_;
    QtToolkit toolkit_; // the loop that refuses requests for the single-copy claim
    std::unique_ptr<tray::NotificationArea> shell_;
    std::unique_ptr<FormWindow> window_;
    FormTimer timer1_, timer2_;
    PictureBox picture1_, picture2_;
};

} // namespace runtime::qt
