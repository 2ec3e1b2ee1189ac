/*
 * Joins the shared harness to the recording runtime, so that form tests run without real windows.
 * A test sets up its files and instance, then calls load(), or make() alone when it wants to run
 * Form_Load itself. Message boxes go back to the harness through RecordBox.
 */
#pragma once

#include "runtime/fake/fake_runtime.h"
#include "tests/support/form_harness.h"

#include <string>

namespace form_test {

namespace fs = std::filesystem;
using testing_support::kEditor;
using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Form1 on the recording runtime, whose shell only keeps its icons.
class FormTest : public testing_support::FormHarness {
  protected:
    FormTest() {
        rt.appPath = testing_support::Utf8(program.path());
        rt.msgBox = [this](const std::u16string& p, int b, const std::u16string& t) {
            return RecordBox(p, b, t);
        };
    }
    // rt is destroyed before the harness's members, so the form, which was built on it, has to go
    // first.
    ~FormTest() override { form.reset(); }

    app::Form1& make() {
        rt.prevInstance = instance;
        form = std::make_unique<app::Form1>(rt, desktop);
        desktop.probe = [this] { return state(); };
        return *form;
    }

    app::Form1& load() {
        make().Form_Load();
        // Drops the calls start-up made, so a test sees only its own.
        desktop.clear();
        return *form;
    }

    void SetShown(bool shown) override { rt.form.visible = shown; }

    runtime::fake::Rect placed() const { return rt.form.place; }
    std::string hwnd() const { return std::to_string(rt.form.window); }

    runtime::fake::FakeRuntime rt;
    tray::FakeShell& shell = rt.shell;
    platform::InstanceCheck instance;
};

} // namespace form_test
