#pragma once

#include "app/form1.h"
#include "platform/fake/fake_desktop.h"
#include "tests/support/temp_dir.h"
#include "tray/shell_notify.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace form_test {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

inline constexpr platform::HWND kEditor = 111;

struct Box {
    QString prompt;
    int buttons;
    QString title;
};

// A program folder with its dictionary folder, the fake desktop, a tray that only keeps its
// icons, and message boxes that are recorded instead of shown.
class FormTest : public testing::Test {
  protected:
    FormTest() {
        desktop.foreground = kEditor;
        desktop.workArea = {0, 0, 1280, 776};
        fs::create_directory(folder());
    }

    fs::path folder() const { return program.path() / "顔文字辞書"; }
    void dic(const std::string& name, const std::string& bytes) {
        WriteBytes(folder() / name, bytes);
    }

    app::Form1& make() {
        form = std::make_unique<app::Form1>(
            app::Runtime{desktop, shell, program.path().string(), [this] { return instance; },
                         [this](const QString& p, int b, const QString& t) {
                             boxes.push_back({p, b, t});
                             if (onBox)
                                 onBox();
                             return 1;
                         }});
        desktop.probe = [this] { return state(); };
        return *form;
    }

    app::Form1& load() {
        make().Form_Load();
        desktop.clear();
        return *form;
    }

    // The palette's state, as the flags and the visibility give it.
    std::string state() const {
        bool t1 = form->Timer1.Enabled(), t2 = form->Timer2.Enabled(), shown = form->isVisible();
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
        if (s == "waiting") {
            form->Timer1.SetEnabled(true), form->Timer2.SetEnabled(true), form->hide();
        } else if (s == "shown") {
            form->Timer1.SetEnabled(false), form->Timer2.SetEnabled(true), form->show();
        } else if (s == "dismissed") {
            form->Timer1.SetEnabled(false), form->Timer2.SetEnabled(true), form->hide();
        } else if (s == "paused") {
            form->Timer1.SetEnabled(false), form->Timer2.SetEnabled(false), form->hide();
        }
        ASSERT_EQ(state(), s);
    }

    std::vector<QString> items() const {
        std::vector<QString> v;
        for (int i = 0; i < form->List1->count(); ++i)
            v.push_back(form->List1->ItemText(i));
        return v;
    }

    std::string hwnd() const { return std::to_string(form->hWnd()); }
    std::string topMost(int insertAfter) const {
        return "SetWindowPos(" + hwnd() + "," + std::to_string(insertAfter) + ",0,0,0,0,0x43)";
    }

    // x inside and outside the edge strip on the fake's 1280-pixel screen at 15 twips a pixel.
    static constexpr int kIn = 1200, kOut = 500;

    testing_support::TempDir program;
    platform::FakeDesktop desktop;
    tray::NotificationArea shell{false};
    platform::InstanceCheck instance;
    std::vector<Box> boxes;
    std::function<void()> onBox;
    std::unique_ptr<app::Form1> form;
};

} // namespace form_test
