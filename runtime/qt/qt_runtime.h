#pragma once

#include "runtime/form_runtime.h"
#include "runtime/qt/form_timer.h"
#include "runtime/qt/form_window.h"
#include "runtime/qt/qt_toolkit.h"

#include <QApplication>

#include <functional>
#include <memory>

namespace tray {
class NotificationArea;
}

namespace runtime::qt {

using MsgBoxFn =
    std::function<int(const std::u16string& prompt, int buttons, const std::u16string& title)>;

// What a test may put in the place of the desktop's own.
struct Options {
    tray::NotificationArea* shell = nullptr;               // null: the desktop's tray, owned here
    std::string programDir;                                // empty: the program's folder
    std::function<platform::InstanceCheck()> prevInstance; // null: the lock for the display
    std::string display;
    MsgBoxFn msgBox; // null: a message box on the screen
};

// The form runtime over Qt Widgets on X11. A QApplication exists before it is made.
class QtRuntime : public FormRuntime {
  public:
    explicit QtRuntime(Options options, std::unique_ptr<QApplication> app = nullptr);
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

    // The widgets, for tests of what Qt itself does.
    FormWindow& Window() { return *window_; }
    FormTimer& QtTimer1() { return timer1_; }

  private:
    std::unique_ptr<QApplication> app_;
    Options options_;
    QtToolkit toolkit_; // the loop that refuses requests for the single-copy claim
    std::unique_ptr<tray::NotificationArea> ownShell_;
    tray::NotificationArea* shell_;
    std::unique_ptr<FormWindow> window_;
    FormTimer timer1_, timer2_;
    PictureBox picture1_, picture2_;
};

} // namespace runtime::qt
