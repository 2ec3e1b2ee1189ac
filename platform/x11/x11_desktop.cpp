#include "platform/x11/x11_desktop.h"

#include "platform/x11/xcb_util.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QString>

#include <chrono>
#include <cmath>
#include <cstring>
#include <string_view>
#include <optional>
#include <thread>
#include <xcb/xtest.h>

namespace platform::x11 {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Activation: poll the focus this often, ask again by setting the focus ourselves after the
// first interval, and give up after the bound (the keys that follow then go where the focus is).
constexpr milliseconds kFocusPoll{2};
constexpr milliseconds kFocusRetry{20};
constexpr milliseconds kFocusBound{200};
constexpr milliseconds kMapBound{100}; // for the window manager to map a window just shown
constexpr double kTwipsPerInch = 1440;
constexpr double kDefaultDpi = 96;
constexpr int kDefaultCaption = 18; // at 96 dpi, where no window manager tells
constexpr uint32_t kSourcePager = 2; // _NET_ACTIVE_WINDOW from a tool acting for the user
constexpr uint32_t kSourceApplication = 1;
constexpr uint32_t kStateRemove = 0, kStateAdd = 1;
constexpr xcb_keysym_t kControlL = 0xffe3, kLowerV = 0x0076;

class X11Desktop final : public Desktop {
  public:
    explicit X11Desktop(xcb_connection_t* c) : c_(c) {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        xcb_screen_t* s = xcb_setup_roots_iterator(setup).data;
        root_ = s->root;
        widthPx_ = s->width_in_pixels;
        heightPx_ = s->height_in_pixels;
        activeAtom_ = InternAtom(c_, "_NET_ACTIVE_WINDOW");
        workAreaAtom_ = InternAtom(c_, "_NET_WORKAREA");
        currentDesktopAtom_ = InternAtom(c_, "_NET_CURRENT_DESKTOP");
        stateAtom_ = InternAtom(c_, "_NET_WM_STATE");
        aboveAtom_ = InternAtom(c_, "_NET_WM_STATE_ABOVE");
        frameAtom_ = InternAtom(c_, "_NET_FRAME_EXTENTS");
        resourcesAtom_ = InternAtom(c_, "RESOURCE_MANAGER");
        wmCheckAtom_ = InternAtom(c_, "_NET_SUPPORTING_WM_CHECK");
        // Root property and size changes arrive as events, so the per-tick path asks nothing
        // for them; they are read from the queue at the next tick.
        uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        readDpi();
        readWmCheck();
        loadKeymap();
        xcb_flush(c_);
    }
    ~X11Desktop() override {
        discardPending();
        xcb_disconnect(c_);
    }

    HWND GetForegroundWindow() override {
        drainEvents();
        xcb_get_property_cookie_t cookie = pendingActive_ ? *pendingActive_ : requestActive();
        pendingActive_.reset();
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c_, cookie, nullptr));
        if (r && r->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(r.get()) >= 4) {
            xcb_window_t w;
            std::memcpy(&w, xcb_get_property_value(r.get()), sizeof w);
            active_ = static_cast<HWND>(w);
            activeKnown_ = true;
            return active_;
        }
        if (wmStale_) readWmCheck();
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
        if (hWnd == 0) return 0;
        drainEvents(true);
        if (activeKnown_ && active_ == hWnd) return 1;
        // Qt's own requests (the palette just hidden) must reach the server before ours.
        QGuiApplication::sync();
        xcb_window_t w = static_cast<xcb_window_t>(hWnd);
        Reply<xcb_get_window_attributes_reply_t> a(
            xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr));
        if (!a || a->map_state != XCB_MAP_STATE_VIEWABLE) return 0;
        if (focusWithin(w)) return 1;
        sendClientMessage(w, activeAtom_, {kSourcePager, XCB_CURRENT_TIME, 0, 0, 0});
        xcb_flush(c_);
        auto start = Clock::now();
        bool retried = false;
        while (Clock::now() - start < kFocusBound) {
            std::this_thread::sleep_for(kFocusPoll);
            if (focusWithin(w)) {
                activeKnown_ = false;
                return 1;
            }
            if (!retried && Clock::now() - start >= kFocusRetry) {
                xcb_set_input_focus(c_, XCB_INPUT_FOCUS_PARENT, w, XCB_CURRENT_TIME);
                xcb_flush(c_);
                retried = true;
            }
        }
        activeKnown_ = false;
        return 0;
    }

    int GetSystemMetrics(int nIndex) override {
        if (nIndex != SM_CYCAPTION) return 0;
        // The title bar of the running window manager, as it framed the active window.
        if (HWND h = GetForegroundWindow(); h != 0) {
            auto cookie = xcb_get_property(c_, 0, static_cast<xcb_window_t>(h), frameAtom_,
                                           XCB_ATOM_CARDINAL, 0, 4);
            Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c_, cookie, nullptr));
            if (r && xcb_get_property_value_length(r.get()) >= 16) {
                const uint32_t* v = static_cast<const uint32_t*>(xcb_get_property_value(r.get()));
                if (v[2] > 0 && v[2] < 200) return static_cast<int>(v[2]);
            }
        }
        return static_cast<int>(std::lround(kDefaultCaption * dpi_ / kDefaultDpi));
    }

    BOOL SystemParametersInfoA(UINT uiAction, UINT, void* pvParam, UINT) override {
        if (uiAction != SPI_GETWORKAREA || !pvParam) return 0;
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
        if (!r) return 0;
        *lpPoint = POINT{r->root_x, r->root_y};
        return 1;
    }

    void keybd_event(BYTE bVk, BYTE, DWORD dwFlags, std::uintptr_t) override {
        xcb_keycode_t code = bVk == VK_CONTROL ? controlCode_ : bVk == VK_V ? vCode_ : 0;
        if (code == 0) return;
        uint8_t type = (dwFlags & KEYEVENTF_KEYUP) ? XCB_KEY_RELEASE : XCB_KEY_PRESS;
        xcb_test_fake_input(c_, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(c_);
    }

    BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int, int, int, int, UINT uFlags) override {
        if (hWnd == 0) return 0;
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
            if (!a) return 0;
            mapState = a->map_state;
            if (mapState == XCB_MAP_STATE_VIEWABLE || Clock::now() - start >= kMapBound) break;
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
            if (uFlags & SWP_SHOWWINDOW) xcb_map_window(c_, w);
        } else {
            sendClientMessage(w, stateAtom_,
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

  private:
    xcb_get_property_cookie_t requestActive() {
        return xcb_get_property(c_, 0, root_, activeAtom_, XCB_ATOM_WINDOW, 0, 1);
    }

    void discardPending() {
        if (pendingActive_) xcb_discard_reply(c_, pendingActive_->sequence);
        pendingActive_.reset();
    }

    // Reading the socket costs a system call; the per-tick questions take what the reading of
    // their replies queued, and only the hand-back, which must not act on a stale answer, reads.
    void drainEvents(bool readSocket = false) {
        auto next = readSocket ? xcb_poll_for_event : xcb_poll_for_queued_event;
        while (xcb_generic_event_t* e = next(c_)) {
            Reply<xcb_generic_event_t> event(e);
            switch (e->response_type & 0x7f) {
            case 0: // an error from a window that has gone; nothing to do
                break;
            case XCB_PROPERTY_NOTIFY: {
                auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
                if (p->atom == activeAtom_) activeKnown_ = false;
                if (p->atom == resourcesAtom_) dpiStale_ = true;
                if (p->atom == wmCheckAtom_) wmStale_ = true;
                break;
            }
            case XCB_CONFIGURE_NOTIFY: {
                auto* n = reinterpret_cast<xcb_configure_notify_event_t*>(e);
                if (n->window == root_) {
                    widthPx_ = n->width;
                    heightPx_ = n->height;
                }
                break;
            }
            case XCB_MAPPING_NOTIFY:
                keymapStale_ = true;
                break;
            default:
                break;
            }
        }
        if (keymapStale_) loadKeymap();
    }

    double dpi() {
        drainEvents();
        if (dpiStale_) readDpi();
        return dpi_;
    }

    // Xft.dpi is the logical resolution that toolkits scale by; without it, 96.
    void readDpi() {
        dpiStale_ = false;
        dpi_ = kDefaultDpi;
        auto cookie = xcb_get_property(c_, 0, root_, resourcesAtom_, XCB_ATOM_STRING, 0, 1 << 16);
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c_, cookie, nullptr));
        if (!r) return;
        std::string_view db(static_cast<const char*>(xcb_get_property_value(r.get())),
                            static_cast<size_t>(xcb_get_property_value_length(r.get())));
        constexpr std::string_view key = "Xft.dpi:";
        for (size_t at = db.find(key); at != std::string_view::npos; at = db.find(key, at + 1)) {
            if (at != 0 && db[at - 1] != '\n') continue;
            double v = std::atof(std::string(db.substr(at + key.size(), 16)).c_str());
            if (v > 0) dpi_ = v;
            break;
        }
    }

    void readWmCheck() {
        wmStale_ = false;
        auto cookie = xcb_get_property(c_, 0, root_, wmCheckAtom_, XCB_ATOM_WINDOW, 0, 1);
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(c_, cookie, nullptr));
        ewmh_ = r && r->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(r.get()) >= 4;
    }

    void loadKeymap() {
        keymapStale_ = false;
        const xcb_setup_t* setup = xcb_get_setup(c_);
        uint8_t count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
        Reply<xcb_get_keyboard_mapping_reply_t> r(xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, count), nullptr));
        if (!r) return;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(r.get());
        int per = r->keysyms_per_keycode;
        controlCode_ = vCode_ = 0;
        for (int k = 0; k < count; ++k) {
            // Only the unshifted symbol: the key that types "v" without Shift.
            xcb_keysym_t s = per > 0 ? syms[k * per] : 0;
            xcb_keycode_t code = static_cast<xcb_keycode_t>(setup->min_keycode + k);
            if (s == kControlL && !controlCode_) controlCode_ = code;
            if (s == kLowerV && !vCode_) vCode_ = code;
        }
    }

    xcb_window_t inputFocus() {
        Reply<xcb_get_input_focus_reply_t> f(
            xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        if (!f || f->focus == XCB_NONE || f->focus == XCB_INPUT_FOCUS_POINTER_ROOT) return 0;
        return f->focus;
    }

    xcb_window_t parentOf(xcb_window_t w) {
        Reply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr));
        return t ? t->parent : XCB_NONE;
    }

    // Without a reparenting window manager a top-level is a child of the root.
    xcb_window_t focusedTopLevel() {
        xcb_window_t w = inputFocus();
        for (int depth = 0; w != XCB_NONE && depth < 64; ++depth) {
            xcb_window_t parent = parentOf(w);
            if (parent == root_) return w;
            w = parent;
        }
        return 0;
    }

    // The focus is on w itself or on a window inside it.
    bool focusWithin(xcb_window_t target) {
        xcb_window_t w = inputFocus();
        for (int depth = 0; w != XCB_NONE && w != root_ && depth < 64; ++depth) {
            if (w == target) return true;
            w = parentOf(w);
        }
        return false;
    }

    void sendClientMessage(xcb_window_t w, xcb_atom_t type, std::initializer_list<uint32_t> data) {
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = w;
        ev.type = type;
        size_t i = 0;
        for (uint32_t d : data) ev.data.data32[i++] = d;
        xcb_send_event(c_, 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&ev));
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    uint16_t widthPx_ = 0, heightPx_ = 0;
    xcb_atom_t activeAtom_, workAreaAtom_, currentDesktopAtom_, stateAtom_, aboveAtom_, frameAtom_,
        resourcesAtom_, wmCheckAtom_;
    std::optional<xcb_get_property_cookie_t> pendingActive_;
    HWND active_ = 0;
    bool activeKnown_ = false;
    double dpi_ = kDefaultDpi;
    bool dpiStale_ = false;
    bool ewmh_ = false, wmStale_ = false;
    bool keymapStale_ = false;
    xcb_keycode_t controlCode_ = 0, vCode_ = 0;
};

} // namespace

std::unique_ptr<Desktop> Connect() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (!c || xcb_connection_has_error(c)) {
        if (c) xcb_disconnect(c);
        return nullptr;
    }
    return std::make_unique<X11Desktop>(c);
}

} // namespace platform::x11
