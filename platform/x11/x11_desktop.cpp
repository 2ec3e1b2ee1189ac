#include "platform/x11/x11_desktop.h"

#include "dictionary/names.h"
#include "platform/ctrl_v_watch.h"
#include "platform/toolkit.h"
#include "platform/x11/clipboard_owner.h"
#include "platform/x11/focus_timing.h"
#include "platform/x11/gnome_session.h"
#include "platform/x11/monitors.h"
#include "platform/x11/native_paste.h"
#include "platform/x11/paste.h"
#include "platform/x11/right_monitor.h"
#include "platform/x11/shell_pointer.h"
#include "platform/x11/x11_server.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>

namespace platform::x11 {
namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTwipsPerInch = 1440;
constexpr int kDefaultCaption = 18;  // at 96 dpi, where no window manager tells
constexpr uint32_t kSourcePager = 2; // _NET_ACTIVE_WINDOW from a tool acting for the user

// The palette is a window no window manager handles (override-redirect): it never takes the
// focus on showing or on a click, under any window manager, so the window the user types in
// keeps it. It takes the focus itself only while the user types into the chooser.
class X11Desktop final : public Desktop, private Server {
  public:
    X11Desktop(xcb_connection_t* c, Toolkit& toolkit)
        : Server(c), toolkit_(toolkit), owner_(ClipboardOwner::Start()) {
        // Under GNOME's Wayland session the X server sees the pointer only over X windows; our
        // Shell extension tells where it is near the edge.
        if (InGnomeWaylandSession()) {
            gnome_ = true;
            shell_ = ShellPointer::Connect();
            if (!shell_ || !shell_->ExtensionEnabled())
                std::fprintf(stderr, "mokorie: GNOME's Wayland session without our Shell "
                                     "extension: the palette appears only where the pointer is "
                                     "over an X window (gnome-extensions enable "
                                     "mokorie-edge@mokorie)\n");
        }
    }

    HWND GetForegroundWindow() override {
        drainEvents();
        xcb_get_property_cookie_t cookie = pendingActive_ ? *pendingActive_ : requestActive();
        std::optional<xcb_get_input_focus_cookie_t> focusCookie = pendingFocus_;
        if (!focusCookie && ownShown())
            focusCookie = xcb_get_input_focus(c_);
        pendingActive_.reset();
        pendingFocus_.reset();
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c_, cookie, nullptr));
        if (focusCookie) {
            // No window manager names an unmanaged window active, yet it is the foreground
            // while it holds the focus.
            Reply<xcb_get_input_focus_reply_t> f(
                xcb_get_input_focus_reply(c_, *focusCookie, nullptr));
            if (f && f->focus == own_) {
                ownHadFocus_ = true;
                return static_cast<HWND>(own_);
            }
        }
        if (std::optional<xcb_window_t> w = WindowValue(r.get())) {
            active_ = static_cast<HWND>(*w);
            activeKnown_ = true;
            return active_;
        }
        if (wmStale_)
            readWmCheck();
        // An EWMH window manager without the property has no active window.
        if (ewmh_) {
            active_ = 0;
            activeKnown_ = true;
            return 0;
        }
        // No EWMH window manager: the top-level that holds the input focus.
        activeKnown_ = false;
        return static_cast<HWND>(focusedTopLevel());
    }

    BOOL SetForegroundWindow(HWND hWnd) override {
        chord_.Reset();
        target_ = static_cast<xcb_window_t>(hWnd);
        if (hWnd == 0)
            return 0;
        drainEvents(true);
        // Nothing of ours can have moved the focus away: the window manager's word stands.
        if (!ownHadFocus_ && activeKnown_ && active_ == hWnd)
            return 1;
        // The palette that the toolkit just hid must be gone from the server before the focus
        // is read.
        toolkit_.RoundTrip();
        xcb_window_t w = target_;
        if (focusWithin(w)) {
            ownHadFocus_ = false;
            return 1;
        }
        Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr));
        if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE)
            return 0;
        activeKnown_ = false;
        // The focus must arrive and stay. A window manager that is behind may still move it on
        // for the palette that just went away; once it names w as active it has dealt with
        // that, and a focus seen then is checked once more after a moment.
        auto start = Clock::now(), asked = start - kFocusRetry;
        while (Clock::now() - start < kFocusBound) {
            if (focusWithin(w) && (!ewmh_ || activeWindow() == w)) {
                std::this_thread::sleep_for(kFocusSettle);
                if (focusWithin(w)) {
                    ownHadFocus_ = false;
                    return 1;
                }
            }
            if (Clock::now() - asked >= kFocusRetry) {
                sendClientMessage(w, activeAtom_, {kSourcePager, XCB_CURRENT_TIME, 0, 0, 0});
                // Without a window manager, or one that does not answer, the focus is set
                // directly: the palette's own focus went back to the root when it was hidden.
                if (!ewmh_ || asked != start - kFocusRetry)
                    xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
                xcb_flush(c_);
                asked = Clock::now();
            }
            std::this_thread::sleep_for(kFocusPoll);
        }
        return 0;
    }

    xcb_window_t activeWindow() {
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c_, requestActive(), nullptr));
        return WindowValue(r.get()).value_or(XCB_NONE);
    }

    int GetSystemMetrics(int nIndex) override {
        if (nIndex != SM_CYCAPTION)
            return 0;
        // The title bar of the running window manager, as it framed the active window.
        if (HWND h = GetForegroundWindow(); h != 0) {
            auto cookie = xcb_get_property(c_, 0, static_cast<xcb_window_t>(h), frameAtom_,
                                           XCB_ATOM_CARDINAL, 0, 4);
            Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c_, cookie, nullptr));
            if (r && xcb_get_property_value_length(r.get()) >= 16) {
                const uint32_t* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
                if (v[2] > 0 && v[2] < 200)
                    return static_cast<int>(v[2]);
            }
        }
        return static_cast<int>(std::lround(kDefaultCaption * dpi_ / kDefaultDpi));
    }

    BOOL SystemParametersInfoA(UINT uiAction, UINT, void* pvParam, UINT) override {
        if (uiAction != SPI_GETWORKAREA || !pvParam)
            return 0;
        drainEvents();
        RECT& rect = *static_cast<RECT*>(pvParam);
        rect = RECT{0, 0, static_cast<int32_t>(widthPx_), static_cast<int32_t>(heightPx_)};
        uint32_t desktop = 0;
        auto dc = xcb_get_property(c_, 0, root_, currentDesktopAtom_, XCB_ATOM_CARDINAL, 0, 1);
        Reply<xcb_get_property_reply_t> d(xcb_get_property_reply(c_, dc, nullptr));
        if (d && xcb_get_property_value_length(d.get()) >= 4)
            std::memcpy(&desktop, xcb_get_property_value(d.get()), 4);
        auto wc = xcb_get_property(c_, 0, root_, workAreaAtom_, XCB_ATOM_CARDINAL, desktop * 4, 4);
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c_, wc, nullptr));
        if (r && xcb_get_property_value_length(r.get()) >= 16) {
            const uint32_t* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
            rect = RECT{static_cast<int32_t>(v[0]), static_cast<int32_t>(v[1]),
                        static_cast<int32_t>(v[0] + v[2]), static_cast<int32_t>(v[1] + v[3])};
        }
        // The window manager's work area spans every monitor.
        rect = OnRightMonitor(rect, Monitors(c_, root_));
        return 1;
    }

    BOOL GetCursorPos(POINT* lpPoint) override {
        drainEvents();
        // The active window (and while the palette is shown, the focus) is asked for in the
        // same round trip: the tick that reads the pointer asks for it next.
        discardPending();
        auto pc = xcb_query_pointer(c_, root_);
        pendingActive_ = requestActive();
        if (ownShown())
            pendingFocus_ = xcb_get_input_focus(c_);
        Reply<xcb_query_pointer_reply_t> r(xcb_query_pointer_reply(c_, pc, nullptr));
        if (!r)
            return 0;
        *lpPoint = POINT{r->root_x, r->root_y};
        if (shell_)
            if (std::optional<POINT> told = shell_->Latest())
                *lpPoint = *told;
        return 1;
    }

    void keybd_event(BYTE bVk, BYTE, DWORD dwFlags, std::uintptr_t) override {
        if (!chord_.Key(bVk, dwFlags))
            return;
        // The palette that the toolkit just hid must be gone from the server before the focus
        // is read.
        toolkit_.RoundTrip();
        // No X window in front: a native one of the Wayland session has the focus.
        if (gnome_ && target_ == 0) {
            DeliverToNative(entry_, ownHadFocus_);
            ownHadFocus_ = false;
        } else
            paster_.Deliver(target_, entry_, pasteChord_);
    }

    BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int, int, int, int, UINT uFlags) override {
        // Shown and raised by the toolkit, on its own connection, so that it and the server agree
        // on what is on screen. No window manager keeps an unmanaged window in a band: raised on
        // each showing, it is above every managed window, panels included; out of the band, it
        // stays where it is until it is hidden.
        if (!toolkit_.ShowWindow(hWnd, uFlags & SWP_SHOWWINDOW, hWndInsertAfter == HWND_TOPMOST))
            return 0;
        own_ = static_cast<xcb_window_t>(hWnd);
        return 1;
    }

    double TwipsPerPixelX() override { return kTwipsPerInch / dpi(); }
    double TwipsPerPixelY() override { return kTwipsPerInch / dpi(); }
    double ScreenWidthTwips() override {
        drainEvents();
        return widthPx_ * TwipsPerPixelX();
    }

    void SetClipboardText(const char16_t* text, std::size_t length) override {
        chord_.Reset();
        entry_ = dictionary::ToUtf8(std::u16string_view(text, length));
        // xterm and its kind paste PRIMARY: the entry is put there as well.
        pasteChord_ = paster_.ChordOf(target_);
        bool primary = pasteChord_ == Chord::ShiftInsert;
        if (!owner_ || !owner_->Own(entry_, primary))
            toolkit_.TakeClipboard(text, length);
    }

  private:
    bool ownShown() { return own_ != 0 && toolkit_.Shown(static_cast<HWND>(own_)); }

    Toolkit& toolkit_;
    xcb_window_t target_ = 0; // the window last handed the foreground
    xcb_window_t own_ = 0;    // the palette, as SetWindowPos names it
    bool ownHadFocus_ = false;
    CtrlVWatch chord_;
    std::string entry_;
    Chord pasteChord_ = Chord::CtrlV;
    std::unique_ptr<ClipboardOwner> owner_; // null when its connection could not be opened
    Paster paster_{*this};
    bool gnome_ = false;                  // GNOME's Wayland session
    std::unique_ptr<ShellPointer> shell_; // there, with a session bus
};

} // namespace

std::unique_ptr<Desktop> Connect(Toolkit& toolkit) {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return nullptr;
    }
    return std::make_unique<X11Desktop>(c, toolkit);
}

} // namespace platform::x11
