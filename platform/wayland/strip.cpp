/*
 * Keeps an invisible one-pixel strip along the right edge of each output where the desktop ends,
 * so that the pointer can be noticed there. Follow compares the strips with the connection's
 * outputs, removing and adding as needed. Each StripSurface then answers the compositor's
 * configure events with a transparent buffer of the size it is given.
 */
#include "platform/wayland/strip.h"

#include "platform/wayland/client.h"
#include "platform/wayland/edge.h"
#include "platform/wayland/shm_buffer.h"

#include <cstring>
#include <vector>
#include <wayland-client.h>

#include "platform/wayland/layer_shell.h"

namespace platform::wayland {

// One strip on one output. The object's address is the listener's data, so it must not move; the
// map therefore holds it by pointer.
class StripSurface {
  public:
    StripSurface(Connection& c, Output& o) : c_(c) {
        surface_ = wl_compositor_create_surface(c.compositor());
        layer_ = zwlr_layer_shell_v1_get_layer_surface(
            c.layerShell(), surface_, o.output, ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY, "mokorie-edge");
        static const zwlr_layer_surface_v1_listener listener{Configure, Closed};
        zwlr_layer_surface_v1_add_listener(layer_, &listener, this);
        // Height 0 leaves the height to the compositor, which the protocol allows only with both
        // the top and the bottom anchored.
        zwlr_layer_surface_v1_set_size(layer_, kWidth, 0);
        zwlr_layer_surface_v1_set_anchor(layer_, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                     ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
        // At the very edge whatever panels reserve, and reserving nothing itself.
        zwlr_layer_surface_v1_set_exclusive_zone(layer_, -1);
        zwlr_layer_surface_v1_set_keyboard_interactivity(
            layer_, ZWLR_LAYER_SURFACE_V1_KEYBOARD_INTERACTIVITY_NONE);
        // This first commit carries no buffer: a layer surface may have one only after its first
        // configure has been acknowledged.
        wl_surface_commit(surface_);
        c.Route(surface_, nullptr, true);
        c.NoteStripOutput(surface_, &o);
    }
    ~StripSurface() {
        c_.Unroute(surface_);
        // The layer surface is already gone if Closed has run. Otherwise it goes before the
        // surface it gives a role to.
        if (layer_)
            zwlr_layer_surface_v1_destroy(layer_);
        wl_surface_destroy(surface_);
    }
    bool closed() const { return layer_ == nullptr; }

  private:
    static constexpr int kWidth = 1;

    static void Configure(void* data, zwlr_layer_surface_v1* layer, uint32_t serial, uint32_t w,
                          uint32_t h) {
        auto* s = static_cast<StripSurface*>(data);
        zwlr_layer_surface_v1_ack_configure(layer, serial);
        // A size of 0 means the choice is ours, so it falls back to one pixel.
        int width = w ? static_cast<int>(w) : kWidth, height = h ? static_cast<int>(h) : 1;
        // The pixels never change, so a configure of the same size attaches the existing buffer
        // again. If making one fails, the pointer stays null and the next configure tries again.
        if (!s->buffer_ || s->buffer_->width() != width || s->buffer_->height() != height) {
            s->buffer_ = ShmBuffer::Make(s->c_.shm(), width, height);
            if (!s->buffer_)
                return;
            // Transparent: the pointer is seen over it, the windows below are not hidden.
            std::memset(s->buffer_->pixels(), 0,
                        static_cast<size_t>(s->buffer_->stride()) * static_cast<size_t>(height));
        }
        wl_surface_attach(s->surface_, s->buffer_->buffer(), 0, 0);
        wl_surface_damage_buffer(s->surface_, 0, 0, width, height);
        wl_surface_commit(s->surface_);
    }
    static void Closed(void* data, zwlr_layer_surface_v1* layer) {
        auto* s = static_cast<StripSurface*>(data);
        zwlr_layer_surface_v1_destroy(layer);
        // The null marks the strip as closed; the object itself remains until Follow erases it.
        s->layer_ = nullptr;
    }

    Connection& c_;
    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    std::unique_ptr<ShmBuffer> buffer_;
};

EdgeStrips::EdgeStrips(Connection& connection) : c_(connection) {
    Follow();
}

EdgeStrips::~EdgeStrips() = default;

namespace {

// The output itself is left out, since one whose width is still 0 would start at its own right
// edge and seem to continue itself.
bool AtRightEdge(const Output& o, const std::vector<std::unique_ptr<Output>>& all) {
    std::vector<Place> others;
    for (const auto& other : all)
        if (other.get() != &o)
            others.push_back({other->x, other->y, other->width, other->height});
    // The full name is needed: inside this function the plain one finds only the overload being
    // defined.
    return platform::wayland::AtRightEdge({o.x, o.y, o.width, o.height}, others);
}

} // namespace

// Works in two passes. The first erases strips whose output is gone, is no longer at the edge, or
// whose layer surface was closed; the second adds those lacking. A closed strip on an output that
// still qualifies is thus replaced in the same call.
void EdgeStrips::Follow() {
    const auto& outputs = c_.outputs();
    for (auto it = strips_.begin(); it != strips_.end();) {
        bool keep = false;
        for (const auto& o : outputs)
            keep |= o.get() == it->first && AtRightEdge(*o, outputs);
        it = keep && !it->second->closed() ? std::next(it) : strips_.erase(it);
    }
    for (const auto& o : outputs)
        if (!strips_.count(o.get()) && AtRightEdge(*o, outputs))
            strips_[o.get()] = std::make_unique<StripSurface>(c_, *o);
}

} // namespace platform::wayland
