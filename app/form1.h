/*
 * Keeps a palette at the screen's right edge that pastes dictionary entries into the window that
 * was in use before it. Timer2 records that window in lngWindowHandleForeground and re-arms
 * Timer1, which shows the palette; a left click on an entry hides it, gives the focus back and
 * sends the paste keys. Form_Load must follow construction, and Unloaded() then tells whether the
 * message loop should run at all.
 */
#pragma once

#include "dictionary/result.h"
#include "platform/desktop.h"
#include "runtime/form_runtime.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app {

using runtime::vbCritical;
using runtime::vbExclamation;
using runtime::vbKeyReturn;
using runtime::vbLeftButton;
using runtime::vbOK;
using runtime::vbOKCancel;
using runtime::vbOKOnly;
using runtime::vbQuestion;
using runtime::vbRightButton;

// The palette: the program's one form.
class Form1 {
  public:
    // The handlers set here capture this and the controls belong to rt, so the form must stay at
    // its address, and rt and desktop must outlive it.
    Form1(runtime::FormRuntime& rt, platform::Desktop& desktop);

    // Events.
    void Form_Load();
    void Timer1_Timer();
    void Timer2_Timer();
    void List1_MouseUp(int Button, int Shift, float X, float Y);
    void List1_OLEDragDrop(const runtime::DataObject& Data);
    void Combo1_Click();
    void Combo1_KeyPress(int KeyAscii);
    void Combo1_DropDown();
    void Form_MouseMove(int Button, int Shift, float X, float Y);

    // The form and its controls.
    runtime::Form& Me;
    runtime::ListBox& List1;
    runtime::ComboBox& Combo1;
    std::vector<std::string> File1; // the dictionary folder's files, as listed
    const runtime::PictureBox &Picture1, &Picture2;
    runtime::Timer &Timer1, &Timer2;

    // Form variables.
    platform::HWND lngWindowHandleForeground = 0;
    std::u16string DicName;

    // The form's outer size and place, in twips.
    float Left = 0, Top = 0, Width = 0, Height = 0;

    bool Unloaded() const { return unloaded_; }
    int ExitCode() const { return exitCode_; }
    const std::string& DictionaryFolder() const { return folder_; }

  private:
    // Only Failed leads to StartupFailure; EarlierCopy has already unloaded the form with exit
    // code 0.
    enum class LoadEnd { Loaded, EarlierCopy, Failed };
    LoadEnd LoadSteps();
    void StartupFailure();
    bool PlaceForm(const platform::RECT& workArea, std::int32_t f);
    void PlaceCombo1();
    void PlaceList1();
    void FollowScreen();
    void FillCombo1();
    bool RefillCombo1();
    void PauseOrResume();
    void ExitCommand();

    void LoadDictionary(const std::u16string& name);
    dictionary::Status AppendToDictionary(const std::vector<std::u16string>& lines);
    std::string NameBytes(const std::u16string& name) const;
    void AddTrayIcon(const std::u16string& tip, const runtime::PictureBox& holder);
    void RemoveTrayIcon();
    // Keeps size and place but shows the window even for topMost 0, so callers that clear it hide
    // the form next.
    std::int32_t SetTopMost(runtime::Form& form, std::int16_t topMost);

    bool InEdgeStrip(const platform::POINT& p);
    void ApplyTwips();
    int MsgBox(const std::u16string& prompt, int buttons, const std::u16string& title);
    bool Open() const;
    void Unload(int exitCode);

    runtime::FormRuntime& rt_;
    platform::Desktop& desktop_;
    std::string folder_;
    std::vector<std::string> comboNames_; // each of Combo1's items as its file name's bytes
    std::u16string listed_;               // the dictionary whose entries List1 shows
    bool unloaded_ = false;
    bool exiting_ = false;
    int modal_ = 0; // message boxes open
    // The inputs of the last successful PlaceForm; FollowScreen leaves the palette alone while
    // they are unchanged.
    struct PlacedFor {
        platform::RECT workArea;
        double screenWidthTwips = 0;
        std::int32_t f = 0;
        bool operator==(const PlacedFor&) const = default;
    } placedFor_;
    int exitCode_ = 0;
};

} // namespace app
