/*
 * Keeps the link to the compositor and turns its events into state and calls on the palette's own
 * objects. Open connects and waits out the first events, in which the registry listener passes
 * each global to Bind; from then on the toolkit's loop calls Dispatch, which runs the same
 * listeners. Pointer and keyboard events find their sink through the routes, so a surface has to
 * be given to Route before it hears anything and to Unroute before its sink goes. Changes to the
 * pointer's presence or to the windows end in Changed, whose handler is expected to ask for the
 * new state.
 */
#include "platform/wayland/client.h"

#include "platform/wayland/drop.h"
#include "platform/wayland/loop.h"
#include "platform/wayland/toplevels.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include "platform/wayland/layer_shell.h"
#include "virtual-keyboard-unstable-v1-client.h"
#include "wlr-data-control-unstable-v1-client.h"
#include "wlr-foreign-toplevel-management-unstable-v1-client.h"
#include "xdg-output-unstable-v1-client.h"
#ifdef MOKORIE_KWIN
#include "fake-input-client.h"
#include "plasma-window-management-client.h"
#include "platform/wayland/plasma_windows.h"
#endif

namespace platform::wayland {

namespace {

// Right only for listeners registered with the Connection as their data. The output listeners are
// registered with an Output and cast to that instead.
Connection* self(void* data) {
    return static_cast<Connection*>(data);
}

} // namespace

// The listeners are static functions, as libwayland takes plain C callbacks, and sit in a nested
// friend struct so that they reach the private members. The tables are static because libwayland
// keeps a pointer to them and makes no copy. A null entry stands for an event newer than the
// version Bind asks for, so raising a cap there means filling in the entry here first.
struct Connection::Listeners {
    static void Global(void* data, wl_registry*, uint32_t name, const char* interface,
                       uint32_t version) {
        // Note gets the version as announced, while Bind caps it, so offered() can show a higher
        // version than the one in use.
        self(data)->offered_.Note(interface, version);
        self(data)->Bind(name, interface, version);
    }
    // Only outputs are followed when they go. The number of any other global matches no output and
    // ends at the early return.
    static void GlobalRemove(void* data, wl_registry*, uint32_t name) {
        Connection* c = self(data);
        auto& outs = c->outputs_;
        auto it = std::find_if(outs.begin(), outs.end(),
                               [name](const auto& o) { return o->name == name; });
        if (it == outs.end())
            return;
        // Both proxies carry the Output as listener data, so they are destroyed before the erase
        // below frees it.
        if ((*it)->xdgOutput)
            zxdg_output_v1_destroy(static_cast<zxdg_output_v1*>((*it)->xdgOutput));
        wl_output_release((*it)->output);
        // stripOutputs_ and enteredOutput_ hold plain pointers to the Output and would dangle
        // after the erase.
        for (auto s = c->stripOutputs_.begin(); s != c->stripOutputs_.end();)
            s = s->second == it->get() ? c->stripOutputs_.erase(s) : std::next(s);
        if (c->enteredOutput_ == it->get())
            c->enteredOutput_ = nullptr;
        outs.erase(it);
        // Raised after the erase, so that the handler sees the list without the lost output.
        if (c->outputsChanged)
            c->outputsChanged();
    }
    static constexpr wl_registry_listener registry{Global, GlobalRemove};

    // wl_output: the mode gives the size where xdg-output does not.
    static void Geometry(void*, wl_output*, int32_t, int32_t, int32_t, int32_t, int32_t,
                         const char*, const char*, int32_t) {}
    static void Mode(void* data, wl_output*, uint32_t flags, int32_t w, int32_t h, int32_t) {
        auto* o = static_cast<Output*>(data);
        // The width test keeps a size that is already set from being overwritten by a mode.
        // LogicalSize has no such test, so its values win whichever event comes first.
        if ((flags & WL_OUTPUT_MODE_CURRENT) && o->width == 0) {
            o->width = w / std::max(1, o->scale);
            o->height = h / std::max(1, o->scale);
        }
    }
    static void OutputDone(void*, wl_output*) {}
    static void Scale(void* data, wl_output*, int32_t factor) {
        static_cast<Output*>(data)->scale = factor;
    }
    static constexpr wl_output_listener output{Geometry, Mode, OutputDone, Scale, nullptr, nullptr};

    static void LogicalPosition(void* data, zxdg_output_v1*, int32_t x, int32_t y) {
        auto* o = static_cast<Output*>(data);
        o->x = x;
        o->y = y;
    }
    static void LogicalSize(void* data, zxdg_output_v1*, int32_t w, int32_t h) {
        auto* o = static_cast<Output*>(data);
        o->width = w;
        o->height = h;
    }
    static void XdgDone(void* data, zxdg_output_v1*) {
        // The place of each output decides which have a strip.
        if (Connection* c = static_cast<Output*>(data)->connection; c && c->outputsChanged)
            c->outputsChanged();
    }
    static void XdgName(void*, zxdg_output_v1*, const char*) {}
    static void XdgDescription(void*, zxdg_output_v1*, const char*) {}
    static constexpr zxdg_output_v1_listener xdgOutput{LogicalPosition, LogicalSize, XdgDone,
                                                       XdgName, XdgDescription};

    static void Capabilities(void* data, wl_seat*, uint32_t caps) {
        self(data)->SeatCapabilities(caps);
    }
    static void SeatName(void*, wl_seat*, const char*) {}
    static constexpr wl_seat_listener seat{Capabilities, SeatName};

    static void Enter(void* data, wl_pointer*, uint32_t, wl_surface* s, wl_fixed_t x,
                      wl_fixed_t y) {
        Connection* c = self(data);
        // Noted even for a surface without a route: SinkOn then finds nothing, and the events that
        // follow are dropped instead of going to the surface before.
        c->pointerOn_ = s;
        auto it = c->routes_.find(s);
        if (it == c->routes_.end())
            return;
        // Presence and output are brought up to date before Changed, as its handler may read both.
        // Only strips are in stripOutputs_, so entering another present surface leaves
        // enteredOutput_ at the strip the pointer came in by.
        if (it->second.present) {
            c->presence_.Enter(s);
            if (auto so = c->stripOutputs_.find(s); so != c->stripOutputs_.end())
                c->enteredOutput_ = so->second;
            c->Changed();
        }
        if (it->second.sink)
            it->second.sink->PointerEnter(wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
    static void Leave(void* data, wl_pointer*, uint32_t, wl_surface* s) {
        Connection* c = self(data);
        // Cleared only if the pointer is still noted on this surface, so a leave cannot undo the
        // enter of another one.
        if (c->pointerOn_ == s)
            c->pointerOn_ = nullptr;
        auto it = c->routes_.find(s);
        if (it == c->routes_.end())
            return;
        if (it->second.sink)
            it->second.sink->PointerLeave();
        if (it->second.present) {
            c->presence_.Leave(s, PointerPresence::Clock::now());
            // Asked again once the grace has passed, unless the pointer came back meanwhile.
            c->loop_->RunLater(PointerPresence::kGrace + std::chrono::milliseconds(1),
                               [c] { c->Changed(); });
        }
    }
    // Motion, button and axis events name no surface, so they go to the one last entered. Null
    // when that surface has no route or its route no sink.
    static PointerSink* SinkOn(Connection* c) {
        auto it = c->routes_.find(c->pointerOn_);
        return it == c->routes_.end() ? nullptr : it->second.sink;
    }
    static void Motion(void* data, wl_pointer*, uint32_t, wl_fixed_t x, wl_fixed_t y) {
        if (PointerSink* s = SinkOn(self(data)))
            s->PointerMotion(wl_fixed_to_double(x), wl_fixed_to_double(y));
    }
    static void Button(void* data, wl_pointer*, uint32_t serial, uint32_t, uint32_t button,
                       uint32_t state) {
        // The compositor wants the serial of a press to start a drag, so StartDrag reads it from
        // here. A release does not replace it, and 0 means no press has come yet.
        if (state == WL_POINTER_BUTTON_STATE_PRESSED)
            self(data)->pressSerial_ = serial;
        if (PointerSink* s = SinkOn(self(data)))
            s->PointerButton(button, state == WL_POINTER_BUTTON_STATE_PRESSED);
    }
    static void Axis(void* data, wl_pointer*, uint32_t, uint32_t axis, wl_fixed_t value) {
        if (axis != WL_POINTER_AXIS_VERTICAL_SCROLL)
            return;
        if (PointerSink* s = SinkOn(self(data)))
            s->PointerAxis(wl_fixed_to_double(value));
    }
    static void Frame(void*, wl_pointer*) {}
    static void AxisSource(void*, wl_pointer*, uint32_t) {}
    static void AxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
    static void AxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}
    static constexpr wl_pointer_listener pointer{
        Enter, Leave, Motion, Button, Axis, Frame, AxisSource, AxisStop, AxisDiscrete, nullptr};

    static void Keymap(void* data, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
        // Another format, a size of 0 or a failed mapping leaves the earlier keymap in force.
        if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
            void* map = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (map != MAP_FAILED) {
                self(data)->seatKeymap_.assign(static_cast<const char*>(map), size);
                munmap(map, size);
                self(data)->keys_.SetKeymap(self(data)->seatKeymap_);
            }
        }
        // The descriptor belongs to the client once the event is delivered, so it is closed on
        // every path, or each new keymap would leak one.
        close(fd);
    }
    // Key events name no surface either, so the one with the focus is remembered here for Key to
    // look up.
    static void KeyEnter(void* data, wl_keyboard*, uint32_t, wl_surface* s, wl_array*) {
        self(data)->keyboardOn_ = s;
    }
    static void KeyLeave(void* data, wl_keyboard*, uint32_t, wl_surface*) {
        self(data)->keyboardOn_ = nullptr;
    }
    static void Key(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t code, uint32_t state) {
        Connection* c = self(data);
        auto it = c->routes_.find(c->keyboardOn_);
        if (it == c->routes_.end() || !it->second.sink)
            return;
        // The event carries a bare key code. Its meaning comes from keys_, which Keymap and
        // Modifiers have fed before; presses and releases both go on to the sink.
        KeyReader::Key k = c->keys_.Read(code);
        it->second.sink->KeyboardKey(k.sym, std::move(k.utf8),
                                     state == WL_KEYBOARD_KEY_STATE_PRESSED, k.shift, k.control);
    }
    static void Modifiers(void* data, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched,
                          uint32_t locked, uint32_t group) {
        self(data)->keys_.SetModifiers(depressed, latched, locked, group);
    }
    // The repeat rate is not kept, so a key held down reaches the sink as a single press.
    static void RepeatInfo(void*, wl_keyboard*, int32_t, int32_t) {}
    static constexpr wl_keyboard_listener keyboard{Keymap, KeyEnter,  KeyLeave,
                                                   Key,    Modifiers, RepeatInfo};

    // Offers of other clients' selections are never read: each is let go with the next.
    static void DataOffer(void* data, zwlr_data_control_device_v1*,
                          zwlr_data_control_offer_v1* offer) {
        self(data)->pendingOffers_.push_back(offer);
    }
    // Destroys every offer gathered since the last call. The list holds void pointers, hence the
    // cast, and is cleared so that none is destroyed twice.
    static void DropOffers(Connection* c) {
        for (void* o : c->pendingOffers_)
            zwlr_data_control_offer_v1_destroy(static_cast<zwlr_data_control_offer_v1*>(o));
        c->pendingOffers_.clear();
    }
    static void Selection(void* data, zwlr_data_control_device_v1*, zwlr_data_control_offer_v1*) {
        DropOffers(self(data));
    }
    // The compositor has retired the device. The pointer is set to null so that dataDevice() no
    // longer hands out a destroyed proxy.
    static void Finished(void* data, zwlr_data_control_device_v1* d) {
        zwlr_data_control_device_v1_destroy(d);
        self(data)->dataDevice_ = nullptr;
    }
    // Selection stands here twice, for the clipboard and for the primary selection: both bring
    // offers that have to be let go.
    static constexpr zwlr_data_control_device_v1_listener dataDevice{DataOffer, Selection, Finished,
                                                                     Selection};
};

// Runs for each announced global, during Open and whenever one appears later; an interface not
// named here is left unbound.
void Connection::Bind(uint32_t name, const char* interface, uint32_t version) {
    auto bind = [&](const wl_interface* i, uint32_t most) {
        // Asks for the lower of the two versions, as binding above the announced one is a protocol
        // error and above the cap would bring events the tables do not handle. A seat announced at
        // 9 is bound at 5, one at 3 stays at 3.
        return wl_registry_bind(registry_, name, i, std::min(version, most));
    };
    std::string_view n = interface;
    if (n == wl_compositor_interface.name) {
        compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
    } else if (n == wl_shm_interface.name) {
        shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
    } else if (n == wl_seat_interface.name && !seat_) {
        // The first seat is the one used; further ones are passed over.
        seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
        wl_seat_add_listener(seat_, &Listeners::seat, this);
    } else if (n == wl_output_interface.name) {
        // Held by unique_ptr so that its address, given to the listeners as their data, stays the
        // same while outputs_ grows.
        auto o = std::make_unique<Output>();
        o->name = name;
        o->connection = this;
        o->output = static_cast<wl_output*>(bind(&wl_output_interface, 3));
        wl_output_add_listener(o->output, &Listeners::output, o.get());
        // Globals come in any order. An output that follows the manager gets its xdg-output here,
        // and those that came before it get theirs in the loop of the manager's branch below.
        if (xdgOutputManager_) {
            auto* x = zxdg_output_manager_v1_get_xdg_output(xdgOutputManager_, o->output);
            zxdg_output_v1_add_listener(x, &Listeners::xdgOutput, o.get());
            o->xdgOutput = x;
        }
        outputs_.push_back(std::move(o));
        // Not yet set while Open runs, since the caller has no Connection to set it on.
        if (outputsChanged)
            outputsChanged();
    } else if (n == zxdg_output_manager_v1_interface.name) {
        xdgOutputManager_ =
            static_cast<zxdg_output_manager_v1*>(bind(&zxdg_output_manager_v1_interface, 3));
        for (auto& o : outputs_)
            if (!o->xdgOutput) {
                auto* x = zxdg_output_manager_v1_get_xdg_output(xdgOutputManager_, o->output);
                zxdg_output_v1_add_listener(x, &Listeners::xdgOutput, o.get());
                o->xdgOutput = x;
            }
    } else if (n == zwlr_layer_shell_v1_interface.name) {
        layerShell_ = static_cast<zwlr_layer_shell_v1*>(bind(&zwlr_layer_shell_v1_interface, 4));
    } else if (n == zwlr_data_control_manager_v1_interface.name) {
        dataManager_ = static_cast<zwlr_data_control_manager_v1*>(
            bind(&zwlr_data_control_manager_v1_interface, 2));
    } else if (n == zwlr_foreign_toplevel_manager_v1_interface.name) {
        toplevelManager_ = static_cast<zwlr_foreign_toplevel_manager_v1*>(
            bind(&zwlr_foreign_toplevel_manager_v1_interface, 3));
        FollowToplevels(*this, toplevelManager_);
    } else if (n == wl_data_device_manager_interface.name) {
        dataDeviceManager_ =
            static_cast<wl_data_device_manager*>(bind(&wl_data_device_manager_interface, 3));
#ifdef MOKORIE_KWIN
    } else if (n == org_kde_kwin_fake_input_interface.name && version >= 4) {
        // Keys came to fake input with its fourth version.
        fakeInput_ =
            static_cast<org_kde_kwin_fake_input*>(bind(&org_kde_kwin_fake_input_interface, 4));
        org_kde_kwin_fake_input_authenticate(fakeInput_, "mokorie",
                                             "types the kaomoji chosen in its palette");
    } else if (n == org_kde_plasma_window_management_interface.name && !toplevelManager_) {
        // The fourth version's events are all that is read.
        auto* m = static_cast<org_kde_plasma_window_management*>(
            bind(&org_kde_plasma_window_management_interface, 4));
        plasmaWindows_ = m;
        FollowPlasmaWindows(*this, m);
#endif
    } else if (n == zwp_virtual_keyboard_manager_v1_interface.name) {
        keyboardManager_ = static_cast<zwp_virtual_keyboard_manager_v1*>(
            bind(&zwp_virtual_keyboard_manager_v1_interface, 1));
    }
}

// Each event carries the full set of capabilities, so it is compared with the devices held. Going
// from pointer (1) to pointer and keyboard (3) adds the keyboard and leaves pointer_ as it is.
void Connection::SeatCapabilities(uint32_t caps) {
    bool pointer = caps & WL_SEAT_CAPABILITY_POINTER, keyboard = caps & WL_SEAT_CAPABILITY_KEYBOARD;
    if (pointer && !pointer_) {
        pointer_ = wl_seat_get_pointer(seat_);
        wl_pointer_add_listener(pointer_, &Listeners::pointer, this);
    } else if (!pointer && pointer_) {
        wl_pointer_release(pointer_);
        pointer_ = nullptr;
        pointerOn_ = nullptr;
    }
    if (keyboard && !keyboard_) {
        keyboard_ = wl_seat_get_keyboard(seat_);
        wl_keyboard_add_listener(keyboard_, &Listeners::keyboard, this);
    } else if (!keyboard && keyboard_) {
        wl_keyboard_release(keyboard_);
        keyboard_ = nullptr;
    }
}

// Null also when a round trip fails after the connection was made.
std::unique_ptr<Connection> Connection::Open(Loop& loop) {
    wl_display* d = wl_display_connect(nullptr);
    if (!d)
        return nullptr;
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<Connection> c(new Connection);
    c->loop_ = &loop;
    // Handed over before anything can fail, so that an early return disconnects through the
    // destructor.
    c->display_ = d;
    c->registry_ = wl_display_get_registry(d);
    wl_registry_add_listener(c->registry_, &Listeners::registry, c.get());
    // The globals, then what binding them sent (outputs' sizes, the seat's devices), then the
    // devices' first events (the keymap).
    for (int i = 0; i < 3; ++i)
        if (wl_display_roundtrip(d) < 0)
            return nullptr;
    // The device needs both the manager and the seat, which may be announced in either order, so
    // it is made after the round trips and not in Bind.
    if (c->dataManager_ && c->seat_) {
        c->dataDevice_ = zwlr_data_control_manager_v1_get_data_device(c->dataManager_, c->seat_);
        zwlr_data_control_device_v1_add_listener(c->dataDevice_, &Listeners::dataDevice, c.get());
    }
    if (c->dataDeviceManager_ && c->seat_)
        c->dropTarget_ = std::make_unique<DropTarget>(
            *c, wl_data_device_manager_get_data_device(c->dataDeviceManager_, c->seat_));
    return c;
}

Connection::~Connection() {
    // The drop target and the offers go first, while the display their proxies belong to is still
    // open. Left to the destruction of members, the drop target would go after the disconnect.
    dropTarget_.reset();
    Listeners::DropOffers(this);
    if (display_)
        wl_display_disconnect(display_);
}

bool Connection::Dispatch() {
    if (wl_display_get_error(display_))
        return false;
    // prepare_read refuses while events are queued, so the queue is emptied until it agrees.
    while (wl_display_prepare_read(display_) != 0)
        if (wl_display_dispatch_pending(display_) < 0)
            return false;
    // Called when the socket is readable, so the read does not wait.
    pollfd p{wl_display_get_fd(display_), POLLIN, 0};
    // A successful prepare_read has to be followed by either a read or a cancel. The poll with no
    // timeout picks between them, so a call with nothing to read returns at once.
    if (poll(&p, 1, 0) > 0)
        wl_display_read_events(display_);
    else
        wl_display_cancel_read(display_);
    // Reading only queues the events; the listeners run here. Their requests sit in a buffer until
    // the Flush below sends them.
    wl_display_dispatch_pending(display_);
    Flush();
    if (int e = wl_display_get_error(display_)) {
        std::fprintf(stderr,
                     "mokorie: the connection to the compositor broke (%s); the palette "
                     "no longer appears\n",
                     std::strerror(e));
        return false;
    }
    return true;
}

void Connection::Flush() {
    wl_display_flush(display_);
}

// A second call for the same surface replaces its route. The sink is not owned and must last until
// Unroute; it may be null, and a present surface then still counts for the pointer's presence.
void Connection::Route(wl_surface* surface, PointerSink* sink, bool present) {
    routes_[surface] = Route_{sink, present};
}

// Removes each place where the surface is held as a key or a focus. A leave event that still comes
// for it finds no route and does nothing.
void Connection::Unroute(wl_surface* surface) {
    routes_.erase(surface);
    if (keyboardOn_ == surface)
        keyboardOn_ = nullptr;
    stripOutputs_.erase(surface);
    if (pointerOn_ == surface) {
        pointerOn_ = nullptr;
        // A surface that goes away under the pointer is left, as far as we are concerned.
        presence_.Leave(surface, PointerPresence::Clock::now());
        loop_->RunLater(PointerPresence::kGrace + std::chrono::milliseconds(1),
                        [this] { Changed(); });
    }
}

// Touches presence only: pointerOn_ stays as it is and the sink is not told.
void Connection::DragEnter(wl_surface* surface) {
    auto it = routes_.find(surface);
    if (it == routes_.end() || !it->second.present)
        return;
    presence_.Enter(surface);
    Changed();
}

// Uses the same grace as an ordinary leave, with Changed raised again 1 ms after it ends.
void Connection::DragLeave(wl_surface* surface) {
    auto it = routes_.find(surface);
    if (it == routes_.end() || !it->second.present)
        return;
    presence_.Leave(surface, PointerPresence::Clock::now());
    loop_->RunLater(PointerPresence::kGrace + std::chrono::milliseconds(1), [this] { Changed(); });
}

// False without a drop target, before the first press, or when the drop target itself refuses.
bool Connection::StartDrag(wl_surface* origin, std::string utf8) {
    return dropTarget_ && pressSerial_ &&
           dropTarget_->StartDrag(origin, std::move(utf8), pressSerial_);
}

bool Connection::Dragging() const {
    return dropTarget_ && dropTarget_->Dragging();
}

bool Connection::TakesDrops(wl_surface* surface) const {
    auto it = routes_.find(surface);
    return it != routes_.end() && it->second.sink && it->second.sink->TakesDrops();
}

// The route is looked up afresh, so text for a surface that has been unrouted or takes no drops is
// discarded.
void Connection::Dropped(wl_surface* surface, std::string utf8) {
    auto it = routes_.find(surface);
    if (it != routes_.end() && it->second.sink && it->second.sink->TakesDrops())
        it->second.sink->Dropped(std::move(utf8));
}

// The handler may be unset, as it is for events that arrive during Open.
void Connection::Changed() {
    if (changed)
        changed();
}

// The key identifies the window: the first report under it gives it the next id, counting from 1,
// and later ones update the same entry.
void Connection::NoteToplevel(void* key, const std::string& appId, bool activated) {
    auto [it, added] = toplevels_.try_emplace(key);
    Toplevel& t = it->second;
    if (added)
        t.id = nextToplevelId_++;
    // This local hides the member of the same name, which Changed() still calls. Only a change of
    // activation raises it: a new window reported as not activated, or a new appId alone, passes
    // silently.
    bool changed = t.activated != activated;
    t.appId = appId;
    t.activated = activated;
    if (changed)
        Changed();
}

void Connection::DropToplevel(void* key) {
    // A key that was not noted erases nothing and raises nothing.
    if (toplevels_.erase(key))
        Changed();
}

// The pointer leads into the map and holds until that window is dropped. Should several be marked
// activated, the first in the order of the keys is returned.
const Toplevel* Connection::Activated() const {
    for (const auto& [key, t] : toplevels_)
        if (t.activated)
            return &t;
    return nullptr;
}

// Walks the whole map, which is keyed by proxy and not by id. Ids count upwards and are not handed
// on, so the id of a dropped window gives null and not some newer window.
const Toplevel* Connection::ToplevelById(int32_t id) const {
    for (const auto& [key, t] : toplevels_)
        if (t.id == id)
            return &t;
    return nullptr;
}

} // namespace platform::wayland
