#include "app/form1.h"

#include "app/texts.h"
#include "dictionary/names.h"
#include "dictionary/store.h"

namespace app {
namespace {

// A text with line ends is one entry a line, as the file will read it back; empty lines give
// no entry. A text without one is one entry, as it stands.
std::vector<std::u16string> DropLines(const std::u16string& text) {
    if (text.find_first_of(u"\r\n") == std::u16string::npos)
        return {text};
    std::vector<std::u16string> lines;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(u"\r\n", start);
        if (end == std::u16string::npos)
            end = text.size();
        if (end > start)
            lines.push_back(text.substr(start, end - start));
        start = end + (text.compare(end, 2, u"\r\n") == 0 ? 2 : 1);
    }
    return lines;
}

} // namespace

void Form1::List1_MouseUp(int Button, int, float, float) {
    platform::Desktop& d = desktop_;
    // A left click on no entry has nothing to paste: it dismisses, and the clipboard stays the
    // user's.
    if (Button == vbLeftButton && List1.ListIndex() < 0)
        Button = vbRightButton;
    if (Button == vbLeftButton) {
        Timer2.SetEnabled(false);
        SetTopMost(Me, 0);
        Me.Hide();
        Timer1.SetEnabled(false);
        d.SetForegroundWindow(lngWindowHandleForeground);
        std::u16string text = List1.Text();
        d.SetClipboardText(text.data(), text.size());
        d.keybd_event(platform::VK_CONTROL, 0, 0, 0);
        d.keybd_event(platform::VK_V, 0, 0, 0);
        d.keybd_event(platform::VK_V, 0, platform::KEYEVENTF_KEYUP, 0);
        d.keybd_event(platform::VK_CONTROL, 0, platform::KEYEVENTF_KEYUP, 0);
        Timer2.SetEnabled(true);
    } else if (Button == vbRightButton) {
        SetTopMost(Me, 0);
        Me.Hide();
        Timer1.SetEnabled(false);
        d.SetForegroundWindow(lngWindowHandleForeground);
    }
}

void Form1::List1_OLEDragDrop(const runtime::DataObject& Data) {
    if (!Data.hasText)
        return;
    std::vector<std::u16string> lines = DropLines(Data.text);
    if (lines.empty())
        return; // line ends alone add nothing
    auto refuse = [this](const dictionary::Error& e) {
        MsgBox(dictionary::NameForDisplay(e.message) + texts::kNothingAdded,
               vbOKOnly | vbExclamation, texts::kTitle);
    };
    // What the file cannot take is refused before the question, so that OK is always honoured:
    // the name, and every character of the lines (the line ends are the file's own).
    std::u16string characters;
    for (const std::u16string& line : lines)
        characters += line;
    dictionary::Status can = dictionary::CheckAppend(folder_, NameBytes(Combo1.Text()), characters);
    if (!can) {
        refuse(can.error());
        return;
    }
    if (MsgBox(texts::AddQuestion(Data.text), vbOKCancel | vbQuestion, texts::kTitle) != vbOK)
        return;
    dictionary::Status appended = AppendToDictionary(lines);
    if (!appended) {
        refuse(appended.error()); // the list shows only what the file holds
        return;
    }
    if (Combo1.Text() == listed_) {
        for (const std::u16string& line : lines)
            List1.AddItem(line);
        return;
    }
    // Another dictionary took the drop: the chooser offers it and the list shows it.
    RefillCombo1();
    LoadDictionary(Combo1.Text());
}

void Form1::Combo1_Click() {
    LoadDictionary(Combo1.Text());
}

// Enter loads the typed dictionary as choosing it would, when the folder holds one of that name.
void Form1::Combo1_KeyPress(int KeyAscii) {
    if (KeyAscii == vbKeyReturn && RefillCombo1())
        LoadDictionary(Combo1.Text());
}

void Form1::Combo1_DropDown() {
    RefillCombo1();
}

} // namespace app
