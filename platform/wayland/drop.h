#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct wl_data_device;
struct wl_data_offer;
struct wl_data_source;
struct wl_surface;

namespace platform::wayland {

class Connection;

// Text dragged from another program onto a surface of ours: accepted while it carries text,
// read once dropped, and handed to the surface's sink. Other drags are refused, so that their
// source shows no drop.
class DropTarget {
  public:
    DropTarget(Connection& c, wl_data_device* device);
    ~DropTarget();

    // Drags text out of a surface of ours, from the press with this serial; false when the
    // compositor cannot be asked.
    bool StartDrag(wl_surface* origin, std::string utf8, std::uint32_t serial);
    bool Dragging() const { return source_ != nullptr; }

    struct Listeners;
    friend struct Listeners;

  private:
    struct Offer {
        std::vector<std::string> types;
    };
    std::string TextType(wl_data_offer* offer) const;
    void Forget(wl_data_offer* offer);

    Connection& c_;
    wl_data_device* device_;
    std::map<wl_data_offer*, Offer> offers_;
    wl_data_offer* current_ = nullptr; // the drag over one of our surfaces
    wl_surface* over_ = nullptr;
    std::uint32_t serial_ = 0;
    wl_data_source* source_ = nullptr; // our drag, while it lasts
    std::string dragged_;
};

} // namespace platform::wayland
