#pragma once

#include "app/form1.h"
#include "platform/fake/fake_desktop.h"
#include "tests/qt/test_runtime.h"
#include "tests/support/temp_dir.h"
#include "tray/qt/shell_notify.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>

#include <memory>
#include <string>
#include <vector>

namespace qt_test {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

inline constexpr platform::HWND kEditor = 111;

struct Box {
    std::u16string prompt;
    int buttons;
    std::u16string title;
};

// Form1 on the Qt runtime (offscreen) with the fake desktop, a tray on no bus unless a test
// gives one of its own, and message boxes that are recorded instead of shown.
class QtFormTest : public testing::Test {
  protected:
    QtFormTest() {
        desktop.foreground = kEditor;
        desktop.workArea = {0, 0, 1280, 776};
        fs::create_directory(folder());
    }

    fs::path folder() const { return program.path() / "顔文字辞書"; }
    void dic(const std::string& name, const std::string& bytes) {
        WriteBytes(folder() / name, bytes);
    }

    app::Form1& make(std::unique_ptr<tray::NotificationArea> tray = Unseen()) {
        TestRuntime::MsgBoxFn recorded;
        if (!realBoxes)
            recorded = [this](const std::u16string& p, int b, const std::u16string& t) {
                boxes.push_back({p, b, t});
                if (onBox)
                    onBox();
                return 1;
            };
        rt = std::make_unique<TestRuntime>(std::move(tray), program.path().string(), recorded);
        form = std::make_unique<app::Form1>(*rt, desktop);
        return *form;
    }

    app::Form1& load(std::unique_ptr<tray::NotificationArea> tray = Unseen()) {
        make(std::move(tray)).Form_Load();
        desktop.clear();
        return *form;
    }

    // The runtime's own widgets, for what Qt itself does.
    runtime::qt::FormWindow& window() { return dynamic_cast<runtime::qt::FormWindow&>(rt->Me()); }
    runtime::qt::ListBox& list() { return *window().List1; }
    runtime::qt::ComboBox& combo() { return *window().Combo1; }
    runtime::qt::FormTimer& timer1() { return dynamic_cast<runtime::qt::FormTimer&>(rt->Timer1()); }
    testing_support::RecordingShell& shell() { return rt->shell; }

    std::string state() const {
        bool t1 = form->Timer1.Enabled(), t2 = form->Timer2.Enabled(), shown = form->Me.Visible();
        if (t1 && t2 && !shown)
            return "waiting";
        if (!t1 && t2 && shown)
            return "shown";
        if (!t1 && t2 && !shown)
            return "dismissed";
        if (!t1 && !t2 && !shown)
            return "paused";
        return std::string("T1=") + (t1 ? "on" : "off") + " T2=" + (t2 ? "on" : "off") +
               (shown ? " shown" : " hidden");
    }

    void enter(const std::string& s) {
        bool t1 = s == "waiting", t2 = s != "paused", shown = s == "shown";
        form->Timer1.SetEnabled(t1);
        form->Timer2.SetEnabled(t2);
        if (shown)
            window().show();
        else
            window().hide();
        ASSERT_EQ(state(), s);
    }

    static constexpr int kIn = 1200, kOut = 500;

    testing_support::TempDir program;
    platform::FakeDesktop desktop;
    std::vector<Box> boxes;
    std::function<void()> onBox;
    bool realBoxes = false; // the runtime's own boxes, on the offscreen screen
    // The form goes before the runtime it stands on.
    std::unique_ptr<TestRuntime> rt;
    std::unique_ptr<app::Form1> form;
};

} // namespace qt_test
