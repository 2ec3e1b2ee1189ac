/*
 * Makes a pixel buffer shared with the compositor: an anonymous memory file is sized, mapped for
 * us and handed over through a pool.
 */
#include "platform/wayland/shm_buffer.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

namespace platform::wayland {

std::unique_ptr<ShmBuffer> ShmBuffer::Make(wl_shm* shm, int width, int height) {
    if (!shm || width <= 0 || height <= 0)
        return nullptr;
    std::unique_ptr<ShmBuffer> b(new ShmBuffer);
    b->width_ = width;
    b->height_ = height;
    // Four bytes a pixel, widened before multiplying: 1 by 1080 gives 4320 bytes.
    b->size_ = static_cast<std::size_t>(width) * 4 * static_cast<std::size_t>(height);
    int fd = memfd_create("mokorie-buffer", MFD_CLOEXEC);
    if (fd < 0)
        return nullptr;
    if (ftruncate(fd, static_cast<off_t>(b->size_)) != 0) {
        close(fd);
        return nullptr;
    }
    void* data = mmap(nullptr, b->size_, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        close(fd);
        return nullptr;
    }
    b->data_ = data;
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, static_cast<int32_t>(b->size_));
    b->buffer_ =
        wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_ARGB8888);
    // The buffer keeps the pool's memory alive, and the mapping outlasts the descriptor, so
    // neither handle is needed further.
    wl_shm_pool_destroy(pool);
    close(fd);
    static const wl_buffer_listener listener{Released};
    // The listener holds the object's address, which stays the same when the unique_ptr is moved.
    wl_buffer_add_listener(b->buffer_, &listener, b.get());
    return b;
}

void ShmBuffer::Released(void* data, wl_buffer*) {
    static_cast<ShmBuffer*>(data)->busy_ = false;
}

// Also runs for a half-made buffer, hence the checks.
ShmBuffer::~ShmBuffer() {
    if (buffer_)
        wl_buffer_destroy(buffer_);
    if (data_)
        munmap(data_, size_);
}

} // namespace platform::wayland
