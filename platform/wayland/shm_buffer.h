#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct wl_shm;
struct wl_buffer;

namespace platform::wayland {

// A buffer of 32-bit premultiplied ARGB pixels in shared memory, which the compositor reads
// until it releases it.
class ShmBuffer {
  public:
    static std::unique_ptr<ShmBuffer> Make(wl_shm* shm, int width, int height);
    ~ShmBuffer();
    ShmBuffer(const ShmBuffer&) = delete;
    ShmBuffer& operator=(const ShmBuffer&) = delete;

    wl_buffer* buffer() const { return buffer_; }
    std::uint8_t* pixels() const { return static_cast<std::uint8_t*>(data_); }
    int width() const { return width_; }
    int height() const { return height_; }
    int stride() const { return width_ * 4; }
    bool busy() const { return busy_; }
    void SetBusy() { busy_ = true; } // attached and committed

  private:
    ShmBuffer() = default;
    static void Released(void* data, wl_buffer*);

    wl_buffer* buffer_ = nullptr;
    void* data_ = nullptr;
    std::size_t size_ = 0;
    int width_ = 0, height_ = 0;
    bool busy_ = false;
};

} // namespace platform::wayland
