#include "app/form1.h"

#include "app/geometry.h"
#include "app/texts.h"
#include "dictionary/names.h"
#include "dictionary/store.h"
#include "tray/notifyicondata.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace app {
namespace {

constexpr int kTimer1Interval = 100;
constexpr int kTimer2Interval = 1; // as often as the platform allows
const std::u16string kCombo1Text = u"Combo1";

} // namespace

Form1::Form1(runtime::FormRuntime& rt, platform::Desktop& desktop)
    : Me(rt.Me()), List1(rt.List1()), Combo1(rt.Combo1()), Picture1(rt.Picture1()),
      Picture2(rt.Picture2()), Timer1(rt.Timer1()), Timer2(rt.Timer2()), rt_(rt),
      desktop_(desktop) {
    Me.SetCaption(texts::kTitle);
    Combo1.SetText(kCombo1Text);
    // Every event passes the one gate: see Open().
    List1.MouseUp = [this](int b, int s, float x, float y) {
        if (Open())
            List1_MouseUp(b, s, x, y);
    };
    List1.OLEDragDrop = [this](const runtime::DataObject& d) {
        if (Open())
            List1_OLEDragDrop(d);
    };
    Combo1.Click = [this] {
        if (Open())
            Combo1_Click();
    };
    Combo1.KeyPress = [this](int k) {
        if (Open())
            Combo1_KeyPress(k);
    };
    Combo1.DropDown = [this] {
        if (Open())
            Combo1_DropDown();
    };
    Me.MouseMove = [this](int b, int s, float x, float y) {
        if (Open())
            Form_MouseMove(b, s, x, y);
    };
    Timer1.Timer_ = [this] {
        if (Open())
            Timer1_Timer();
    };
    Timer2.Timer_ = [this] {
        if (Open())
            Timer2_Timer();
    };
    Timer1.SetInterval(kTimer1Interval);
    Timer2.SetInterval(kTimer2Interval);
    // Both timers are on from the start; their ticks come from the message loop, after Load.
    Timer1.SetEnabled(true);
    Timer2.SetEnabled(true);
}

void Form1::ApplyTwips() {
    // Across, the screen's own factor puts the right edge on the screen's; down, the rounded
    // factor that the height was computed with puts the bottom edge on the work area's.
    double fx = desktop_.TwipsPerPixelX();
    double fy = RoundHalfEven32(desktop_.TwipsPerPixelY()).value_or(1);
    if (fx <= 0)
        fx = 1;
    int left = static_cast<int>(std::lround(Left / fx));
    int top = static_cast<int>(std::lround(Top / fy));
    int right = static_cast<int>(std::lround((Left + Width) / fx));
    int bottom = static_cast<int>(std::lround((Top + Height) / fy));
    Me.Move(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// A box runs the event loop while it waits: no event may run inside the handler that opened
// it (a tray exit would unload the form under a drop's question, which would then write), and
// none once the form is unloaded. Events that arrive meanwhile are dropped, as a click on a
// window that a modal box disables is.
bool Form1::Open() const {
    return modal_ == 0 && !unloaded_;
}

int Form1::MsgBox(const std::u16string& prompt, int buttons, const std::u16string& title) {
    ++modal_;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{modal_};
    return rt_.MsgBox(prompt, buttons, title);
}

void Form1::Unload(int exitCode) {
    Timer1.SetEnabled(false);
    Timer2.SetEnabled(false);
    Me.Hide();
    unloaded_ = true;
    exitCode_ = exitCode;
    Me.Unload(exitCode);
}

void Form1::AddTrayIcon(const std::u16string& tip, const runtime::PictureBox& holder) {
    tray::NOTIFYICONDATA nid = tray::AddRecord(Me.hWnd(), holder.Picture, tip);
    rt_.Shell().Shell_NotifyIconA(tray::NIM_ADD, &nid);
}

void Form1::RemoveTrayIcon() {
    tray::NOTIFYICONDATA nid = tray::DeleteRecord(Me.hWnd(), Me.Icon());
    rt_.Shell().Shell_NotifyIconA(tray::NIM_DELETE, &nid);
}

std::int32_t Form1::SetTopMost(runtime::Form& form, std::int16_t topMost) {
    return desktop_.SetWindowPos(
        form.hWnd(), topMost ? platform::HWND_TOPMOST : platform::HWND_NOTOPMOST, 0, 0, 0, 0,
        platform::SWP_NOSIZE | platform::SWP_NOMOVE | platform::SWP_SHOWWINDOW);
}

bool Form1::InEdgeStrip(const platform::POINT& p) {
    return app::InEdgeStrip(p.x, desktop_.TwipsPerPixelX(), desktop_.ScreenWidthTwips());
}

void Form1::LoadDictionary(const std::u16string& name) {
    List1.Clear();
    listed_ = name;
    auto entries = dictionary::ReadDictionary(folder_, NameBytes(name));
    if (!entries) {
        MsgBox(dictionary::NameForDisplay(entries.error().message), vbOKOnly | vbExclamation,
               texts::kTitle);
        return;
    }
    List1.AddItems(std::move(entries).value());
}

dictionary::Status Form1::AppendToDictionary(const std::vector<std::u16string>& lines) {
    return dictionary::AppendEntries(folder_, NameBytes(Combo1.Text()), lines);
}

// A name the chooser lists stands for that file's bytes; a typed name makes a UTF-8 one.
std::string Form1::NameBytes(const std::u16string& name) const {
    int count = std::min(Combo1.ListCount(), static_cast<int>(comboNames_.size()));
    int i = Combo1.ListIndex();
    if (i < 0 || i >= count || Combo1.List(i) != name) {
        i = -1;
        for (int j = 0; j < count && i < 0; ++j)
            if (Combo1.List(j) == name)
                i = j;
    }
    return i >= 0 ? comboNames_[static_cast<std::size_t>(i)] : dictionary::ToUtf8(name);
}

} // namespace app
