#include "platform/x11/x11_desktop.h"

#include "platform/x11/x11_server.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <chrono>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <thread>
#include <xcb/xtest.h>

namespace platform::x11 {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Activation: poll the focus this often, ask the window manager again (and set the focus
// ourselves) at each retry interval, take a focus as settled when it is still there after the
// settling time, and give up after the bound (the keys then go where the focus is).
constexpr milliseconds kFocusPoll{2};
constexpr milliseconds kFocusRetry{20};
constexpr milliseconds kFocusBound{200};
constexpr milliseconds kFocusSettle{15};
constexpr milliseconds kMapBound{100}; // for the window manager to map a window just shown
constexpr double kTwipsPerInch = 1440;
constexpr int kDefaultCaption = 18;  // at 96 dpi, where no window manager tells
constexpr uint32_t kSourcePager = 2; // _NET_ACTIVE_WINDOW from a tool acting for the user
constexpr uint32_t kSourceApplication = 1;
constexpr uint32_t kStateRemove = 0, kStateAdd = 1;

class X11Desktop final : public Desktop, private Server {
  public:
    explicit X11Desktop(xcb_connection_t* c) : Server(c) {}

    HWND GetForegroundWindow() override {
        drainEvents();
        xcb_get_property_cookie_t cookie = pendingActive_ ? *pendingActive_ : requestActive();
        pendingActive_.reset();
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c_, cookie, nullptr));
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
        if (hWnd == 0)
            return 0;
        drainEvents(true);
        if (activeKnown_ && active_ == hWnd)
            return 1;
        // Qt's own requests (the palette just hidden) must reach the server before ours.
        QGuiApplication::sync();
        xcb_window_t w = static_cast<xcb_window_t>(hWnd);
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
                if (focusWithin(w))
                    return 1;
            }
            if (Clock::now() - asked >= kFocusRetry) {
                sendClientMessage(w, activeAtom_, {kSourcePager, XCB_CURRENT_TIME, 0, 0, 0});
                if (asked != start - kFocusRetry)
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
        return 1;
    }

    BOOL GetCursorPos(POINT* lpPoint) override {
        drainEvents();
        // The active window is asked for in the same round trip: the tick that reads the pointer
        // asks for it next.
        discardPending();
        auto pc = xcb_query_pointer(c_, root_);
        pendingActive_ = requestActive();
        Reply<xcb_query_pointer_reply_t> r(xcb_query_pointer_reply(c_, pc, nullptr));
        if (!r)
            return 0;
        *lpPoint = POINT{r->root_x, r->root_y};
        return 1;
    }

    void keybd_event(BYTE bVk, BYTE, DWORD dwFlags, std::uintptr_t) override {
        xcb_keycode_t code = bVk == VK_CONTROL ? controlCode_ : bVk == VK_V ? vCode_ : 0;
        if (code == 0)
            return;
        uint8_t type = (dwFlags & KEYEVENTF_KEYUP) ? XCB_KEY_RELEASE : XCB_KEY_PRESS;
        xcb_test_fake_input(c_, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c_);
    }

    BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int, int, int, int, UINT uFlags) override {
        if (hWnd == 0)
            return 0;
        // The palette is being shown or hidden: a click on it may have moved the focus before
        // the window manager says so, so the next hand-back asks the server itself.
        activeKnown_ = false;
        QGuiApplication::sync();
        xcb_window_t w = static_cast<xcb_window_t>(hWnd);
        // A window just shown is mapped by the window manager a moment later, and only then
        // does it take state changes as messages.
        uint8_t mapState = XCB_MAP_STATE_UNMAPPED;
        for (auto start = Clock::now();;) {
            Reply<xcb_get_window_attributes_reply_t> a(
                xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr));
            if (!a)
                return 0;
            mapState = a->map_state;
            if (mapState == XCB_MAP_STATE_VIEWABLE || Clock::now() - start >= kMapBound)
                break;
            std::this_thread::sleep_for(kFocusPoll);
        }
        bool above = hWndInsertAfter == HWND_TOPMOST;
        if (mapState == XCB_MAP_STATE_UNMAPPED) {
            // Before mapping, the state is the window's own property.
            if (above)
                xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, stateAtom_, XCB_ATOM_ATOM, 32, 1,
                                    &aboveAtom_);
            else
                xcb_delete_property(c_, w, stateAtom_);
            if (uFlags & SWP_SHOWWINDOW)
                xcb_map_window(c_, w);
        } else {
            sendClientMessage(
                w, stateAtom_,
                {above ? kStateAdd : kStateRemove, aboveAtom_, 0, kSourceApplication, 0});
        }
        xcb_flush(c_);
        return 1;
    }

    double TwipsPerPixelX() override { return kTwipsPerInch / dpi(); }
    double TwipsPerPixelY() override { return kTwipsPerInch / dpi(); }
    double ScreenWidthTwips() override {
        drainEvents();
        return widthPx_ * TwipsPerPixelX();
    }

    void SetClipboardText(const char16_t* text, std::size_t length) override {
        // Qt serves it as UTF8_STRING, text/plain;charset=utf-8, STRING and TEXT.
        QClipboard* cb = QGuiApplication::clipboard();
        cb->clear();
        cb->setText(QString(reinterpret_cast<const QChar*>(text), static_cast<qsizetype>(length)));
        // The keys that follow travel on our own connection: the server must know the new
        // owner before a toolkit asks for it.
        QGuiApplication::sync();
    }
};

} // namespace

std::unique_ptr<Desktop> Connect() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return nullptr;
    }
    return std::make_unique<X11Desktop>(c);
}

} // namespace platform::x11
