#pragma once

#include "app/form1.h"
#include "platform/fake/fake_desktop.h"
#include "runtime/fake/fake_runtime.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace form_test {

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

inline constexpr platform::HWND kEditor = 111;

struct Box {
    std::u16string prompt;
    int buttons;
    std::u16string title;
};

// A program folder with its dictionary folder, the fake desktop, and the recording runtime,
// whose message boxes are recorded instead of shown and whose shell only keeps its icons.
class FormTest : public testing::Test {
  protected:
    FormTest() {
        desktop.foreground = kEditor;
        desktop.workArea = {0, 0, 1280, 776};
        fs::create_directory(folder());
        rt.appPath = testing_support::Utf8(program.path());
        rt.msgBox = [this](const std::u16string& p, int b, const std::u16string& t) {
            boxes.push_back({p, b, t});
            if (onBox)
                onBox();
            return answer;
        };
    }

    fs::path folder() const { return program.path() / testing_support::PathOf("顔文字辞書"); }
    void dic(const std::string& name, const std::string& bytes) {
        WriteBytes(folder() / testing_support::PathOf(name), bytes);
    }

    app::Form1& make() {
        rt.prevInstance = instance;
        form = std::make_unique<app::Form1>(rt, desktop);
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
        bool t1 = rt.timer1.enabled, t2 = rt.timer2.enabled, shown = rt.form.visible;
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
        auto set = [this](bool t1, bool t2, bool shown) {
            rt.timer1.SetEnabled(t1);
            rt.timer2.SetEnabled(t2);
            rt.form.visible = shown;
        };
        if (s == "waiting")
            set(true, true, false);
        else if (s == "shown")
            set(false, true, true);
        else if (s == "dismissed")
            set(false, true, false);
        else if (s == "paused")
            set(false, false, false);
        ASSERT_EQ(state(), s);
    }

    const std::vector<std::u16string>& items() const { return rt.list.items; }
    runtime::fake::Rect placed() const { return rt.form.place; }

    std::string hwnd() const { return std::to_string(rt.form.window); }

    // x inside and outside the edge strip on the fake's 1280-pixel screen at 15 twips a pixel.
    static constexpr int kIn = 1200, kOut = 500;

    testing_support::TempDir program;
    platform::FakeDesktop desktop;
    runtime::fake::FakeRuntime rt;
    tray::FakeShell& shell = rt.shell;
    platform::InstanceCheck instance;
    std::vector<Box> boxes;
    std::function<void()> onBox;
    int answer = runtime::vbOK; // what every box answers
    std::unique_ptr<app::Form1> form;
};

} // namespace form_test
