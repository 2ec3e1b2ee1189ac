#pragma once

#include "platform/wayland/choice.h"
#include "platform/wayland/key_reader.h"
#include "platform/wayland/leave_grace.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct wl_display;
struct wl_registry;
struct wl_compositor;
struct wl_shm;
struct wl_seat;
struct wl_pointer;
struct wl_keyboard;
struct wl_output;
struct wl_surface;
struct wl_buffer;
struct zwlr_layer_shell_v1;
struct zwlr_data_control_manager_v1;
struct zwlr_data_control_device_v1;
struct zwlr_foreign_toplevel_manager_v1;
struct zxdg_output_manager_v1;
struct zwp_virtual_keyboard_manager_v1;
struct wl_data_device_manager;
struct org_kde_kwin_fake_input;

// The palette's own connection to the compositor, with the globals it binds and the seat's
// pointer and keyboard. Its events are read only on the toolkit's loop (see loop.h), never
// inside a desktop call.
namespace platform::wayland {

class DropTarget;

class Connection;
class Loop;

struct Output {
    std::uint32_t name = 0; // the registry's
    wl_output* output = nullptr;
    void* xdgOutput = nullptr;
    std::int32_t x = 0, y = 0, width = 0, height = 0; // logical, in the desktop's pixels
    std::int32_t scale = 1;
    Connection* connection = nullptr;
};

// What a surface of ours is told about the pointer, in surface coordinates.
class PointerSink {
  public:
    virtual ~PointerSink() = default;
    virtual void PointerEnter(double x, double y) = 0;
    virtual void PointerLeave() = 0;
    virtual void PointerMotion(double x, double y) = 0;
    virtual void PointerButton(std::uint32_t button, bool pressed) = 0;
    virtual void PointerAxis(double vertical) = 0;
    // The keyboard, while the compositor gives it to the surface.
    virtual void KeyboardKey(std::uint32_t sym, std::string utf8, bool pressed, bool shift,
                             bool control) {
        (void)sym, (void)utf8, (void)pressed, (void)shift, (void)control;
    }
    // Text dropped on the surface, for a sink that takes drops.
    virtual bool TakesDrops() const { return false; }
    virtual void Dropped(std::string utf8) { (void)utf8; }
};

struct Toplevel {
    std::int32_t id = 0; // the window handle it stands for
    std::string appId;
    bool activated = false;
};

class Connection {
  public:
    // Null when no compositor answers at $WAYLAND_DISPLAY. The loop outlives the connection.
    static std::unique_ptr<Connection> Open(Loop& loop);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Loop& loop() const { return *loop_; }
    const Offered& offered() const { return offered_; }
    wl_display* display() const { return display_; }
    wl_compositor* compositor() const { return compositor_; }
    wl_shm* shm() const { return shm_; }
    wl_seat* seat() const { return seat_; }
    zwlr_layer_shell_v1* layerShell() const { return layerShell_; }
    zwlr_data_control_manager_v1* dataManager() const { return dataManager_; }
    zwlr_data_control_device_v1* dataDevice() const { return dataDevice_; }
    zwp_virtual_keyboard_manager_v1* keyboardManager() const { return keyboardManager_; }
    org_kde_kwin_fake_input* fakeInput() const { return fakeInput_; } // KWin's, when granted
    const std::vector<std::unique_ptr<Output>>& outputs() const { return outputs_; }

    // Reads and handles what the compositor sent; only from the toolkit's loop. False once the
    // connection has broken: nothing more will come.
    bool Dispatch();
    void Flush();

    // Pointer events on a surface of ours go to its sink; present surfaces count as the
    // pointer being on the palette.
    void Route(wl_surface* surface, PointerSink* sink, bool present);
    void Unroute(wl_surface* surface);
    const PointerPresence& presence() const { return presence_; }
    // The output whose strip the pointer came in by, or null.
    Output* EnteredOutput() const { return enteredOutput_; }
    void NoteStripOutput(wl_surface* strip, Output* output) { stripOutputs_[strip] = output; }

    // A drag over a surface counts as the pointer on it, as the compositor takes the pointer's
    // focus away for the drag; the drop target reports it.
    void DragEnter(wl_surface* surface);
    void DragLeave(wl_surface* surface);
    bool TakesDrops(wl_surface* surface) const;
    // Drags text out of the surface from the last press on it; whether a drag of ours lasts.
    bool StartDrag(wl_surface* origin, std::string utf8);
    bool Dragging() const;
    void DragEnded() { Changed(); }
    wl_data_device_manager* dataDeviceManager() const { return dataDeviceManager_; }
    void Dropped(wl_surface* surface, std::string utf8);

    // The seat's keyboard map as the compositor gave it; empty before any.
    const std::string& seatKeymap() const { return seatKeymap_; }

    // The activated toplevel, or null; whether foreign-toplevel is followed at all.
    const Toplevel* Activated() const;
    bool FollowsToplevels() const { return toplevelManager_ || plasmaWindows_; }
    // A window as another protocol than foreign-toplevel reports it, by its proxy.
    void NoteToplevel(void* key, const std::string& appId, bool activated);
    void DropToplevel(void* key);
    const Toplevel* ToplevelById(std::int32_t id) const;

    // The foreign-toplevel manager went away.
    void ToplevelsFinished() { toplevelManager_ = nullptr; }

    // Raised after events that may change what GetCursorPos or GetForegroundWindow answer,
    // and once a leave's grace has passed; outputs changed raises outputsChanged.
    std::function<void()> changed;
    std::function<void()> outputsChanged;

    // Implementation: the listeners' entry points.
    struct Listeners;
    friend struct Listeners;

  private:
    Connection() = default;
    void Bind(std::uint32_t name, const char* interface, std::uint32_t version);
    void SeatCapabilities(std::uint32_t caps);
    void Changed();

    wl_display* display_ = nullptr;
    wl_registry* registry_ = nullptr;
    Loop* loop_ = nullptr;
    Offered offered_;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_pointer* pointer_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    zwlr_layer_shell_v1* layerShell_ = nullptr;
    zwlr_data_control_manager_v1* dataManager_ = nullptr;
    zwlr_data_control_device_v1* dataDevice_ = nullptr;
    zwlr_foreign_toplevel_manager_v1* toplevelManager_ = nullptr;
    zxdg_output_manager_v1* xdgOutputManager_ = nullptr;
    zwp_virtual_keyboard_manager_v1* keyboardManager_ = nullptr;
    wl_data_device_manager* dataDeviceManager_ = nullptr;
    org_kde_kwin_fake_input* fakeInput_ = nullptr;
    void* plasmaWindows_ = nullptr;
    std::unique_ptr<DropTarget> dropTarget_;
    std::vector<std::unique_ptr<Output>> outputs_;
    std::vector<void*> pendingOffers_;

    struct Route_ {
        PointerSink* sink = nullptr;
        bool present = false;
    };
    std::map<wl_surface*, Route_> routes_;
    std::map<wl_surface*, Output*> stripOutputs_;
    wl_surface* pointerOn_ = nullptr;
    std::uint32_t pressSerial_ = 0;
    PointerPresence presence_;
    Output* enteredOutput_ = nullptr;
    std::string seatKeymap_;
    KeyReader keys_;
    wl_surface* keyboardOn_ = nullptr;

    std::map<void*, Toplevel> toplevels_; // by the proxy that reports each
    std::int32_t nextToplevelId_ = 1;
};

} // namespace platform::wayland
