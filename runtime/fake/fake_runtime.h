#pragma once

#include "runtime/form_runtime.h"
#include "tray/fake/fake_shell.h"

#include <functional>
#include <string>
#include <vector>

// A runtime that shows nothing: its controls keep their state, the form's operations are
// recorded in order, timers tick when a test fires them. For tests.
namespace runtime::fake {

struct Rect {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const Rect&) const = default;
};

class FakeTimer : public Timer {
  public:
    bool Enabled() const override { return enabled; }
    void SetEnabled(bool on) override;
    int Interval() const override { return interval; }
    void SetInterval(int ms) override { interval = ms; }
    // One period's end: the Timer event, when on.
    void Fire();

    bool enabled = false;
    int interval = 0;
    int periodsStarted = 0; // switched on from off
};

class FakeForm : public Form {
  public:
    void SetCaption(const std::u16string& text) override { caption = text; }
    void Show() override;
    void Hide() override;
    bool Visible() const override { return visible; }
    void Move(int left, int top, int width, int height) override;
    int ScaleWidth() const override { return place.width; }
    int ScaleHeight() const override { return place.height; }
    HWND hWnd() const override { return window; }
    HICON Icon() const override { return icon; }
    void Unload(int exitCode) override;

    std::u16string caption;
    bool visible = false;
    Rect place;
    HWND window = 4242;
    HICON icon = 3;
    int unloads = 0;
    std::vector<std::string>* log = nullptr;
};

class FakeListBox : public ListBox {
  public:
    void AddItem(const std::u16string& text) override { items.push_back(text); }
    void AddItems(dictionary::Entries&& entries) override;
    std::u16string Text() const override;
    int ListIndex() const override { return index; }
    void SetListIndex(int i) override;
    int ListCount() const override { return static_cast<int>(items.size()); }
    std::u16string List(int i) const override;
    void Clear() override;
    void Move(int left, int top, int width, int height) override;
    // The user presses and releases a button on entry i (-1: on no entry), as the list sees it.
    void Click(int i, int button);

    std::vector<std::u16string> items;
    int index = -1;
    Rect place;
};

class FakeComboBox : public ComboBox {
  public:
    static constexpr int kHeight = 24;

    void AddItem(const std::u16string& t) override { items.push_back(t); }
    std::u16string Text() const override { return text; }
    void SetText(const std::u16string& t) override { text = t; }
    int ListIndex() const override { return index; }
    void SetListIndex(int i) override;
    std::u16string List(int i) const override;
    int ListCount() const override { return static_cast<int>(items.size()); }
    void Clear() override;
    int Height() const override { return kHeight; }
    void Move(int left, int top, int width) override;
    void ZOrder() override;
    // The user chooses item i in the list: its text stands in the field, then Click.
    void Choose(int i);
    // The user opens the list (DropDown), or presses Enter in the field (KeyPress).
    void Open();
    void PressEnter();

    std::vector<std::u16string> items;
    std::u16string text;
    int index = -1;
    Rect place;
    std::vector<std::string>* log = nullptr;
};

class FakeRuntime : public FormRuntime {
  public:
    using MsgBoxFn =
        std::function<int(const std::u16string& prompt, int buttons, const std::u16string& title)>;

    FakeRuntime();

    Form& Me() override { return form; }
    ListBox& List1() override { return list; }
    ComboBox& Combo1() override { return combo; }
    Timer& Timer1() override { return timer1; }
    Timer& Timer2() override { return timer2; }
    const PictureBox& Picture1() override { return picture1; }
    const PictureBox& Picture2() override { return picture2; }
    int MsgBox(const std::u16string& prompt, int buttons, const std::u16string& title) override;
    std::string AppPath() override { return appPath; }
    platform::InstanceCheck PrevInstance() override { return prevInstance; }
    tray::Shell& Shell() override { return shell; }
    int Run() override { return 0; }

    FakeForm form;
    FakeListBox list;
    FakeComboBox combo;
    FakeTimer timer1, timer2;
    PictureBox picture1{1}, picture2{2};
    std::string appPath;
    platform::InstanceCheck prevInstance;
    tray::FakeShell shell;
    MsgBoxFn msgBox; // answers a box; null: 1 (OK)
    // The form's and the chooser's operations in order: "Show", "Hide", "Move(l,t,w,h)", …
    std::vector<std::string> log;
};

} // namespace runtime::fake
