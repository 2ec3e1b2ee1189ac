#pragma once

#include "dictionary/entries.h"
#include "platform/handle_types.h"
#include "platform/prev_instance.h"
#include "platform/toolkit.h"
#include "tray/shell.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The form runtime the palette is written against: one borderless form with its controls, the
// timers, modal message boxes, the program's folder and the previous-instance check. Each
// runtime (qt/, win32/, fake/) implements it; each program's runtime folder makes its own.
namespace runtime {

using platform::HICON;
using platform::HWND;

inline constexpr int vbOKOnly = 0, vbOKCancel = 1;
inline constexpr int vbCritical = 16, vbQuestion = 32, vbExclamation = 48;
inline constexpr int vbOK = 1, vbCancel = 2; // what a box answers
inline constexpr int vbKeyReturn = 13;
inline constexpr int vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4;
inline constexpr int vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4;

// What a drop carried, read while the drop lasted.
struct DataObject {
    bool hasText = false;
    std::u16string text;
};

using MouseEvent = std::function<void(int Button, int Shift, float X, float Y)>;

// A plain enabled switch: switching on a running timer keeps its period going, switching it
// on from off starts a fresh period, switching it off stops its ticks at once.
class Timer {
  public:
    virtual ~Timer() = default;
    virtual bool Enabled() const = 0;
    virtual void SetEnabled(bool on) = 0;
    virtual int Interval() const = 0;
    virtual void SetInterval(int ms) = 0; // while off
    std::function<void()> Timer_;         // the Timer event
};

// The form window: outer place in pixels, inner scale in pixels from (0, 0).
class Form {
  public:
    virtual ~Form() = default;
    virtual void SetCaption(const std::u16string& text) = 0; // the window's title
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool Visible() const = 0;
    virtual void Move(int left, int top, int width, int height) = 0;
    virtual int ScaleWidth() const = 0;
    virtual int ScaleHeight() const = 0;
    virtual HWND hWnd() const = 0;
    virtual HICON Icon() const = 0;
    virtual void Unload(int exitCode) = 0; // ends the program once the handler returns
    MouseEvent MouseMove; // also the notification icon's callback, the message number as X
};

// Entries in the order added, one selected at a time; a press on no entry leaves none selected.
// Drags its pressed entry out as text by itself, and raises OLEDragDrop for each text dropped
// on it.
class ListBox {
  public:
    virtual ~ListBox() = default;
    virtual void AddItem(const std::u16string& text) = 0;
    virtual void AddItems(dictionary::Entries&& entries) = 0; // takes the entries over
    virtual std::u16string Text() const = 0; // the selected entry whole, or the empty text
    virtual int ListIndex() const = 0;       // -1 when none is selected
    virtual void SetListIndex(int index) = 0;
    virtual int ListCount() const = 0;
    virtual std::u16string List(int index) const = 0; // an entry whole, as it pastes
    virtual void Clear() = 0;
    virtual void Move(int left, int top, int width, int height) = 0;
    MouseEvent MouseUp;
    std::function<void(const DataObject& Data)> OLEDragDrop;
};

// A drop-down combo box with an edit field. Click is raised when the user chooses an item
// with the mouse or the arrow keys; typing, and setting Text or ListIndex, raise nothing.
// KeyPress is raised for Enter in the field (vbKeyReturn), which the box itself ignores;
// DropDown just before its list opens, so that the list may be filled afresh.
class ComboBox {
  public:
    virtual ~ComboBox() = default;
    virtual void AddItem(const std::u16string& text) = 0;
    virtual std::u16string Text() const = 0;
    virtual void SetText(const std::u16string& text) = 0;
    virtual int ListIndex() const = 0;
    virtual void SetListIndex(int index) = 0;
    virtual std::u16string List(int index) const = 0;
    virtual int ListCount() const = 0;
    virtual void Clear() = 0;
    virtual int Height() const = 0; // fixed by the font
    virtual void Move(int left, int top, int width) = 0;
    virtual void ZOrder() = 0; // to the front of its siblings
    std::function<void()> Click;
    std::function<void(int KeyAscii)> KeyPress;
    std::function<void()> DropDown;
};

// A hidden picture box holding an icon, as the notification area takes it.
struct PictureBox {
    HICON Picture = 0;
};

class FormRuntime {
  public:
    virtual ~FormRuntime() = default;

    // Form1 and its controls, made once and hidden; Timer1 and Timer2 are off.
    virtual Form& Me() = 0;
    virtual ListBox& List1() = 0;
    virtual ComboBox& Combo1() = 0;
    virtual Timer& Timer1() = 0;
    virtual Timer& Timer2() = 0;
    virtual const PictureBox& Picture1() = 0; // the running icon
    virtual const PictureBox& Picture2() = 0; // the paused icon

    // Modal; the result is the button pressed: vbOK, or vbCancel for Cancel, Escape and closing
    // a box that has Cancel.
    virtual int MsgBox(const std::u16string& prompt, int buttons, const std::u16string& title) = 0;
    virtual std::string AppPath() = 0;
    virtual platform::InstanceCheck PrevInstance() = 0;
    virtual tray::Shell& Shell() = 0;

    // The message loop, until the form is unloaded; the exit code.
    virtual int Run() = 0;
};

// The program's runtime for the display it runs on.
std::unique_ptr<FormRuntime> CreateRuntime(int& argc, char** argv, const std::string& display);

// The toolkit the program's runtime stands on, for a desktop backend that works beside it (X11's):
// made before the runtime, it asks nothing of the toolkit until it is called. Null where the
// desktop needs none.
std::unique_ptr<platform::Toolkit> CreateToolkit();

} // namespace runtime
