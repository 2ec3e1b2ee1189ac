#pragma once

#include "platform/prev_instance.h"
#include "platform/wayland/client.h"
#include "runtime/qt/qt_runtime.h"
#include "runtime/wayland/event_timer.h"
#include "runtime/wayland/layer_form.h"

#include <memory>

namespace runtime::wayland {

// The Qt runtime's controls, message boxes and tray on Wayland: the form is a layer surface,
// and the timers tick when the compositor reports a change rather than on a short period.
class WaylandRuntime : public FormRuntime {
  public:
    // One copy per user and compositor: the lock named by instanceKey alone, as there is no X
    // server to ask.
    WaylandRuntime(std::shared_ptr<platform::wayland::Connection> c,
                   std::unique_ptr<qt::QtRuntime> inner, std::string instanceKey);
    ~WaylandRuntime() override;

    Form& Me() override { return *form_; }
    ListBox& List1() override { return inner_->List1(); }
    ComboBox& Combo1() override { return inner_->Combo1(); }
    Timer& Timer1() override { return timer1_; }
    Timer& Timer2() override { return timer2_; }
    const PictureBox& Picture1() override { return inner_->Picture1(); }
    const PictureBox& Picture2() override { return inner_->Picture2(); }
    int MsgBox(const std::u16string& prompt, int buttons, const std::u16string& title) override {
        return inner_->MsgBox(prompt, buttons, title);
    }
    std::string AppPath() override { return inner_->AppPath(); }
    platform::InstanceCheck PrevInstance() override {
        return platform::PrevInstanceLock(instanceKey_);
    }
    tray::Shell& Shell() override { return inner_->Shell(); }
    int Run() override { return inner_->Run(); }

  private:
    std::shared_ptr<platform::wayland::Connection> c_;
    std::unique_ptr<qt::QtRuntime> inner_;
    std::string instanceKey_;
    std::unique_ptr<LayerForm> form_;
    EventTimer timer1_, timer2_;
};

} // namespace runtime::wayland
