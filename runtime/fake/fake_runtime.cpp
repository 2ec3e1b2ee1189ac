/*
 * Keeps control state in plain fields and plays the user by calling the stored event handlers,
 * skipping unset ones. State changes come before the handler, so it reads the new selection or
 * text. Form operations, message boxes and some combo operations append to one shared log, which
 * shows their order relative to each other.
 */
#include "runtime/fake/fake_runtime.h"

namespace runtime::fake {
namespace {

std::string rect(const char* what, int l, int t, int w, int h) {
    return std::string(what) + "(" + std::to_string(l) + "," + std::to_string(t) + "," +
           std::to_string(w) + "," + std::to_string(h) + ")";
}

// An index outside the items, such as the -1 of no selection, gives empty text.
template <class V> std::u16string at(const V& items, int i) {
    return i >= 0 && i < static_cast<int>(items.size()) ? items[static_cast<std::size_t>(i)]
                                                        : std::u16string();
}

} // namespace

// Only a change from off to on counts: enabling twice in a row adds one period.
void FakeTimer::SetEnabled(bool on) {
    if (on && !enabled)
        ++periodsStarted;
    enabled = on;
}

void FakeTimer::Fire() {
    if (enabled && Timer_)
        Timer_();
}

void FakeForm::Show() {
    visible = true;
    if (log)
        log->push_back("Show");
}

void FakeForm::Hide() {
    visible = false;
    if (log)
        log->push_back("Hide");
}

void FakeForm::Move(int left, int top, int width, int height) {
    place = {left, top, width, height};
    if (log)
        log->push_back(rect("Move", left, top, width, height));
}

// Only counted and logged; the form stays visible and nothing ends.
void FakeForm::Unload(int exitCode) {
    ++unloads;
    if (log)
        log->push_back("Unload(" + std::to_string(exitCode) + ")");
}

void FakeListBox::AddItems(dictionary::Entries&& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        items.emplace_back(entries[i]);
}

std::u16string FakeListBox::Text() const {
    return at(items, index);
}

// With three items, 2 selects the last, while 3 or -1 clears the selection.
void FakeListBox::SetListIndex(int i) {
    index = i >= 0 && i < ListCount() ? i : -1;
}

std::u16string FakeListBox::List(int i) const {
    return at(items, i);
}

void FakeListBox::Clear() {
    items.clear();
    index = -1;
}

void FakeListBox::Move(int left, int top, int width, int height) {
    place = {left, top, width, height};
}

void FakeListBox::Click(int i, int button) {
    SetListIndex(i);
    if (MouseUp)
        MouseUp(button, 0, 3, 3);
}

// An index out of range clears the selection but leaves the field's text as it was.
void FakeComboBox::SetListIndex(int i) {
    index = i >= 0 && i < ListCount() ? i : -1;
    if (index >= 0)
        text = items[static_cast<std::size_t>(index)];
}

std::u16string FakeComboBox::List(int i) const {
    return at(items, i);
}

void FakeComboBox::Clear() {
    items.clear();
    index = -1;
    text.clear();
}

void FakeComboBox::Move(int left, int top, int width) {
    place = {left, top, width, kHeight};
}

void FakeComboBox::ZOrder() {
    if (log)
        log->push_back("Combo1.ZOrder");
}

void FakeComboBox::Choose(int i) {
    SetListIndex(i);
    if (Click)
        Click();
}

void FakeComboBox::Open() {
    if (log)
        log->push_back("Combo1.DropDown");
    // Logged before the handler runs, so whatever the handler logs follows this entry.
    if (DropDown)
        DropDown();
}

void FakeComboBox::PressEnter() {
    if (KeyPress)
        KeyPress(vbKeyReturn);
}

// A form or combo made on its own has a null log and records nothing.
FakeRuntime::FakeRuntime() {
    form.log = &log;
    combo.log = &log;
}

int FakeRuntime::MsgBox(const std::u16string& prompt, int buttons, const std::u16string& title) {
    log.push_back("MsgBox");
    return msgBox ? msgBox(prompt, buttons, title) : 1;
}

} // namespace runtime::fake
