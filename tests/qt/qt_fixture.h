#pragma once

#include "app/form1.h"
#include "platform/fake/fake_desktop.h"
#include "tests/qt/test_runtime.h"
#include "tests/support/form_harness.h"
#include "tray/qt/shell_notify.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>

#include <memory>
#include <string>
#include <vector>

namespace qt_test {

namespace fs = std::filesystem;
using testing_support::kEditor;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Form1 on the Qt runtime (offscreen) with the fake desktop, a tray on no bus unless a test
// gives one of its own, and message boxes that are recorded instead of shown.
class QtFormTest : public testing_support::FormHarness {
  protected:
    ~QtFormTest() override { form.reset(); }

    app::Form1& make(std::unique_ptr<tray::NotificationArea> tray = Unseen()) {
        TestRuntime::MsgBoxFn recorded;
        if (!realBoxes)
            recorded = [this](const std::u16string& p, int b, const std::u16string& t) {
                return RecordBox(p, b, t);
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

    void SetShown(bool shown) override {
        if (shown)
            window().show();
        else
            window().hide();
    }

    // The runtime's own widgets, for what Qt itself does.
    runtime::qt::FormWindow& window() { return dynamic_cast<runtime::qt::FormWindow&>(rt->Me()); }
    runtime::qt::ListBox& list() { return *window().List1; }
    runtime::qt::ComboBox& combo() { return *window().Combo1; }
    runtime::qt::FormTimer& timer1() {
        return dynamic_cast<runtime::qt::FormTimer&>(rt->qt.Timer1());
    }
    testing_support::RecordingShell& shell() { return rt->shell; }

    bool realBoxes = false; // the runtime's own boxes, on the offscreen screen
    std::unique_ptr<TestRuntime> rt;
};

} // namespace qt_test
