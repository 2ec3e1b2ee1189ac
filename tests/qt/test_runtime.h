#pragma once

#include "runtime/qt/qt_runtime.h"
#include "tests/support/recording_shell.h"
#include "tray/qt/shell_notify.h"

#include <QDBusConnection>

#include <functional>
#include <memory>
#include <string>

namespace qt_test {

// The Qt runtime as Form1 sees it in the Qt tests and the benchmarks: its form, controls, timers
// and icons, with the test's program folder and single-copy answer, message boxes answered by the
// test unless it wants the runtime's own, and the shell's records kept on their way. One of the
// runtime's timers as Form1 holds it, counting the ticks that reach Form1's gate.
class CountingTimer : public runtime::Timer {
  public:
    explicit CountingTimer(runtime::Timer& inner) : inner_(inner) {
        inner_.Timer_ = [this] {
            ++ticks;
            if (Timer_)
                Timer_();
        };
    }
    bool Enabled() const override { return inner_.Enabled(); }
    void SetEnabled(bool on) override { inner_.SetEnabled(on); }
    int Interval() const override { return inner_.Interval(); }
    void SetInterval(int ms) override { inner_.SetInterval(ms); }

    int ticks = 0;

  private:
    runtime::Timer& inner_;
};

class TestRuntime : public runtime::FormRuntime {
  public:
    using MsgBoxFn =
        std::function<int(const std::u16string& prompt, int buttons, const std::u16string& title)>;

    TestRuntime(std::unique_ptr<tray::NotificationArea> area, std::string programDir,
                MsgBoxFn msgBox)
        : qt({}, std::move(area)), timer1(qt.Timer1()), timer2(qt.Timer2()), shell(qt.Shell()),
          programDir_(std::move(programDir)), msgBox_(std::move(msgBox)) {}

    runtime::Form& Me() override { return qt.Me(); }
    runtime::ListBox& List1() override { return qt.List1(); }
    runtime::ComboBox& Combo1() override { return qt.Combo1(); }
    runtime::Timer& Timer1() override { return timer1; }
    runtime::Timer& Timer2() override { return timer2; }
    const runtime::PictureBox& Picture1() override { return qt.Picture1(); }
    const runtime::PictureBox& Picture2() override { return qt.Picture2(); }
    int MsgBox(const std::u16string& p, int b, const std::u16string& t) override {
        return msgBox_ ? msgBox_(p, b, t) : qt.MsgBox(p, b, t);
    }
    std::string AppPath() override { return programDir_; }
    platform::InstanceCheck PrevInstance() override { return {}; }
    tray::Shell& Shell() override { return shell; }
    int Run() override { return qt.Run(); }

    runtime::qt::QtRuntime qt;
    CountingTimer timer1, timer2;
    testing_support::RecordingShell shell;

  private:
    std::string programDir_;
    MsgBoxFn msgBox_;
};

// A notification area on no bus: it keeps its icons and docks them in no tray (offscreen).
inline std::unique_ptr<tray::NotificationArea> Unseen() {
    return std::make_unique<tray::NotificationArea>(QDBusConnection(QStringLiteral("no bus")));
}

} // namespace qt_test
