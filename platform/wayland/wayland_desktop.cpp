#include "platform/wayland/wayland_desktop.h"

#include "dictionary/names.h"
#include "platform/ctrl_v_watch.h"
#include "platform/terminal_chord.h"
#include "platform/wayland/client.h"
#include "platform/wayland/clipboard.h"
#include "platform/wayland/loop.h"
#include "platform/wayland/strip.h"
#include "platform/wayland/virtual_keys.h"

#include <algorithm>
#include <climits>

namespace platform::wayland {
namespace {

constexpr double kTwipsPerPixel = 15; // 1440 / 96: Wayland's logical pixels
constexpr HWND kSomeWindow = 1;       // where the compositor names no active window

class WaylandDesktop final : public Desktop {
  public:
    explicit WaylandDesktop(std::shared_ptr<Connection> c)
        : c_(std::move(c)), strips_(*c_), clipboard_(*c_), keys_(*c_) {
        c_->outputsChanged = [this] { strips_.Follow(); };
        c_->loop().Watch(*c_);
        c_->Flush();
    }

    HWND GetForegroundWindow() override {
        if (!c_->FollowsToplevels())
            return kSomeWindow;
        if (const Toplevel* t = c_->Activated()) {
            lastActive_ = t->id;
            return t->id;
        }
        // KWin takes the focus from the window for a click on the palette: the window stays
        // the one the user was typing in while the pointer is on the palette.
        if (c_->presence().Inside(PointerPresence::Clock::now()) && c_->ToplevelById(lastActive_))
            return lastActive_;
        return 0;
    }

    // The palette never takes the keyboard, so the window the user types in keeps it: there
    // is nothing to give back. The window is remembered for the chord its program pastes with.
    BOOL SetForegroundWindow(HWND hWnd) override {
        chord_.Reset();
        target_ = hWnd;
        return hWnd != 0;
    }

    // A layer surface has no title bar.
    int GetSystemMetrics(int) override { return 0; }

    BOOL SystemParametersInfoA(UINT uiAction, UINT, void* pvParam, UINT) override {
        if (uiAction != SPI_GETWORKAREA || !pvParam)
            return 0;
        const Output* o = RightOutput();
        *static_cast<RECT*>(pvParam) =
            o ? RECT{o->x, o->y, o->x + o->width, o->y + o->height} : RECT{0, 0, 0, 0};
        return 1;
    }

    // Only the strips and the palette see the pointer: it stands at the right edge while it is
    // on one of them, and left of every output otherwise.
    BOOL GetCursorPos(POINT* p) override {
        if (!p)
            return 0;
        int right = ScreenRight();
        if (c_->presence().Inside(PointerPresence::Clock::now()))
            *p = POINT{right - 1, 0};
        else
            *p = POINT{ScreenLeft() - 1, 0};
        return 1;
    }

    // The paste's keys go out as Ctrl goes up, as the target's program wants them.
    void keybd_event(BYTE bVk, BYTE, DWORD dwFlags, std::uintptr_t) override {
        if (chord_.Key(bVk, dwFlags))
            keys_.Send(pasteChord_);
    }

    // Layer surfaces on the overlay layer are above every window already.
    BOOL SetWindowPos(HWND, HWND, int, int, int, int, UINT) override { return 1; }

    double TwipsPerPixelX() override { return kTwipsPerPixel; }
    double TwipsPerPixelY() override { return kTwipsPerPixel; }
    double ScreenWidthTwips() override { return ScreenRight() * kTwipsPerPixel; }

    void SetClipboardText(const char16_t* text, std::size_t length) override {
        chord_.Reset();
        pasteChord_ = ChordOfTarget();
        // xterm and its kind paste PRIMARY: the entry is put there as well.
        clipboard_.Set(dictionary::ToUtf8(std::u16string_view(text, length)),
                       pasteChord_ == Chord::ShiftInsert);
    }

  private:
    Chord ChordOfTarget() const {
        const Toplevel* t = c_->ToplevelById(target_);
        if (!t)
            t = c_->Activated();
        return t ? ChordFor(t->appId, t->appId) : Chord::CtrlV;
    }
    const Output* RightOutput() const {
        const Output* best = nullptr;
        for (const auto& o : c_->outputs())
            if (!best || o->x + o->width > best->x + best->width)
                best = o.get();
        return best;
    }
    int ScreenRight() const {
        const Output* o = RightOutput();
        return o ? o->x + o->width : 0;
    }
    int ScreenLeft() const {
        int left = INT_MAX;
        for (const auto& o : c_->outputs())
            left = std::min(left, o->x);
        return left == INT_MAX ? 0 : left;
    }

    std::shared_ptr<Connection> c_;
    EdgeStrips strips_;
    Clipboard clipboard_;
    VirtualKeys keys_;
    HWND target_ = 0;
    HWND lastActive_ = 0;
    CtrlVWatch chord_;
    Chord pasteChord_ = Chord::CtrlV;
};

} // namespace

std::unique_ptr<Desktop> MakeDesktop(std::shared_ptr<Connection> connection) {
    if (!connection)
        return nullptr;
    return std::make_unique<WaylandDesktop>(std::move(connection));
}

} // namespace platform::wayland
