#pragma once

#include <string>

struct zwlr_data_control_source_v1;

namespace platform::wayland {

class Connection;

// The text clipboard through data-control, which needs no focus: the compositor hands each
// program that pastes a pipe that the text is written into.
class Clipboard {
  public:
    explicit Clipboard(Connection& c) : c_(c) {}
    ~Clipboard();
    void Set(std::string utf8, bool primaryToo);

  private:
    static void Send(void* data, zwlr_data_control_source_v1*, const char* mime, int fd);
    static void Cancelled(void* data, zwlr_data_control_source_v1* source);
    zwlr_data_control_source_v1* Offer();

    Connection& c_;
    std::string text_;
    zwlr_data_control_source_v1* clipboard_ = nullptr;
    zwlr_data_control_source_v1* primary_ = nullptr;
};

} // namespace platform::wayland
