#include "app/form1.h"

#include "app/texts.h"
#include "dictionary/names.h"

namespace app {

void Form1::List1_MouseUp(int Button, int, float, float) {
    platform::Desktop& d = desktop_;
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
    MsgBox(texts::AddQuestion(Data.text), vbOKOnly | vbQuestion, texts::kTitle);
    dictionary::Status appended = AppendToDictionary(Data.text);
    if (!appended) {
        // The list shows only what the file holds.
        MsgBox(dictionary::NameForDisplay(appended.error().message) + texts::kNothingAdded,
               vbOKOnly | vbExclamation, texts::kTitle);
        return;
    }
    List1.AddItem(Data.text);
}

void Form1::Combo1_Click() {
    LoadDictionary(Combo1.Text());
}

} // namespace app
