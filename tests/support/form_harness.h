#pragma once

#include "app/form1.h"
#include "platform/fake/fake_desktop.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

inline constexpr platform::HWND kEditor = 111;

struct Box {
    std::u16string prompt;
    int buttons;
    std::u16string title;
};

// What a form test stands on whatever the runtime under Form1: a program folder with its
// dictionary folder, the fake desktop, and the message boxes asked, each answered with
// `answer` after onBox has run. Each runtime's fixture makes the form and shows or hides it.
class FormHarness : public testing::Test {
  protected:
    FormHarness() {
        desktop.foreground = kEditor;
        desktop.workArea = {0, 0, 1280, 776};
        std::filesystem::create_directory(folder());
    }

    std::filesystem::path folder() const { return program.path() / PathOf("顔文字辞書"); }
    void dic(const std::string& name, const std::string& bytes) {
        WriteBytes(folder() / PathOf(name), bytes);
    }

    // A box as the runtime would show it, recorded instead.
    int RecordBox(const std::u16string& p, int b, const std::u16string& t) {
        boxes.push_back({p, b, t});
        if (onBox)
            onBox();
        return answer;
    }

    // The palette's state, as the flags and the visibility give it.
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
        form->Timer1.SetEnabled(s == "waiting");
        form->Timer2.SetEnabled(s != "paused");
        SetShown(s == "shown");
        ASSERT_EQ(state(), s);
    }

    std::vector<std::u16string> items() const {
        std::vector<std::u16string> out;
        for (int i = 0; i < form->List1.ListCount(); ++i)
            out.push_back(form->List1.List(i));
        return out;
    }

    // Shown or hidden behind the form's back, as the runtime keeps it.
    virtual void SetShown(bool shown) = 0;

    // x inside and outside the edge strip on the fake's 1280-pixel screen at 15 twips a pixel.
    static constexpr int kIn = 1200, kOut = 500;

    TempDir program;
    platform::FakeDesktop desktop;
    std::vector<Box> boxes;
    std::function<void()> onBox;
    int answer = runtime::vbOK; // what every box answers
    // Made by the runtime's fixture, and reset by it before its runtime goes.
    std::unique_ptr<app::Form1> form;
};

} // namespace testing_support
