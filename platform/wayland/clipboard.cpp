/*
 * Puts text on the clipboard and writes it out when another program pastes. Set stores the text
 * and has Offer make a source for the selection, and a second for the primary selection when
 * asked. The compositor then calls Send for a paste, which writes the text as it stands at that
 * moment, and Cancelled once a source is no longer wanted. Both sources share the one stored text.
 */
#include "platform/wayland/clipboard.h"

#include "platform/wayland/client.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include "wlr-data-control-unstable-v1-client.h"

namespace platform::wayland {
namespace {

// A reader that stops reading must not hold the palette: the text goes out within this.
constexpr std::chrono::milliseconds kWriteBound{500};

constexpr const char* kTypes[] = {"text/plain;charset=utf-8", "text/plain", "UTF8_STRING", "TEXT",
                                  "STRING"};

// The pipe is made non-blocking so that a full one returns EAGAIN and poll can wait with a limit.
// The bound runs from the start, not from each write, and is looked at only when a write gets
// nowhere: a pipe found full after 300 ms leaves poll 200 ms.
void WriteAll(int fd, const std::string& text) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    auto end = std::chrono::steady_clock::now() + kWriteBound;
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        pollfd p{fd, POLLOUT, 0};
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK) || left.count() <= 0 ||
            poll(&p, 1, static_cast<int>(left.count())) <= 0) {
            std::fprintf(stderr, "mokorie: a program stopped reading the clipboard's text\n");
            return;
        }
    }
}

} // namespace

Clipboard::~Clipboard() {
    for (auto* s : {clipboard_, primary_})
        if (s)
            zwlr_data_control_source_v1_destroy(s);
}

zwlr_data_control_source_v1* Clipboard::Offer() {
    auto* dm = c_.dataManager();
    if (!dm)
        return nullptr;
    zwlr_data_control_source_v1* s = zwlr_data_control_manager_v1_create_data_source(dm);
    // Static because libwayland keeps the pointer to the listener, not a copy.
    static const zwlr_data_control_source_v1_listener listener{Send, Cancelled};
    zwlr_data_control_source_v1_add_listener(s, &listener, this);
    for (const char* type : kTypes)
        zwlr_data_control_source_v1_offer(s, type);
    return s;
}

void Clipboard::Set(std::string utf8, bool primaryToo) {
    zwlr_data_control_device_v1* device = c_.dataDevice();
    if (!device) {
        std::fprintf(stderr, "mokorie: the compositor gives no clipboard to set\n");
        return;
    }
    text_ = std::move(utf8);
    // The sources of the previous entry are let go by the compositor's cancel.
    if (zwlr_data_control_source_v1* s = Offer()) {
        zwlr_data_control_device_v1_set_selection(device, s);
        clipboard_ = s;
    }
    // The primary selection needs version 2 of data-control, and a source may serve one selection
    // only, hence the second Offer.
    if (primaryToo && c_.offered().dataControl >= 2)
        if (zwlr_data_control_source_v1* s = Offer()) {
            zwlr_data_control_device_v1_set_primary_selection(device, s);
            primary_ = s;
        }
}

void Clipboard::Send(void* data, zwlr_data_control_source_v1*, const char*, int fd) {
    WriteAll(fd, static_cast<Clipboard*>(data)->text_);
    // The close is the end of file that tells the reader the text is complete.
    close(fd);
}

void Clipboard::Cancelled(void* data, zwlr_data_control_source_v1* source) {
    auto* self = static_cast<Clipboard*>(data);
    // By the time an old source is cancelled, Set may have stored its successor here. Only a
    // pointer to this very source is cleared, so the destructor still finds the newer one.
    if (self->clipboard_ == source)
        self->clipboard_ = nullptr;
    if (self->primary_ == source)
        self->primary_ = nullptr;
    zwlr_data_control_source_v1_destroy(source);
}

} // namespace platform::wayland
