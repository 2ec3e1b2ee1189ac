/*
 * Holds the X selection from a thread with its own display connection, so that pastes are answered
 * whatever the caller's thread is doing. Own leaves a request under the mutex, wakes the thread
 * through a pipe and waits for the answer. The thread alternates between X events, requests and a
 * poll on both descriptors. A broken connection ends the thread and makes later calls fail at
 * once.
 */
#include "platform/x11/clipboard_owner.h"

#include "platform/x11/selection_server.h"
#include "platform/x11/xcb_util.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <poll.h>
#include <thread>
#include <unistd.h>

namespace platform::x11 {
namespace {

using std::chrono::milliseconds;

// How long Own waits for the owner's thread to have taken the selection: a round trip or two
// on an idle connection; a server that takes longer has lost the paste anyway.
constexpr milliseconds kOwnBound{1000};
// How often the thread looks for INCR transfers that a requestor gave up on.
constexpr int kTransferSweepMs = 1000;

class Owner final : public ClipboardOwner {
  public:
    // The thread starts in the body, once all the members it uses are built.
    Owner(xcb_connection_t* c, int wakeRead, int wakeWrite)
        : c_(c), wakeRead_(wakeRead), wakeWrite_(wakeWrite), server_(c) {
        thread_ = std::thread([this] { Run(); });
    }
    ~Owner() override {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        // stop_ is set first, so the woken thread finds it; the descriptors and the connection are
        // closed only after the join, as Run uses them until it returns.
        Wake();
        thread_.join();
        close(wakeRead_);
        close(wakeWrite_);
        xcb_disconnect(c_);
    }

    bool Own(std::string utf8, bool primaryToo) override {
        std::unique_lock lock(mutex_);
        if (dead_)
            return false;
        // A request the thread has not taken yet is replaced: only the newest text matters.
        request_ = Request{std::move(utf8), primaryToo, ++asked_};
        std::uint64_t mine = asked_;
        lock.unlock();
        Wake();
        lock.lock();
        // An answer to a later request settles this one too: if 4 was replaced by 5, the caller of
        // 4 wakes at answered_ = 5 and gets that result.
        done_cv_.wait_for(lock, kOwnBound, [&] { return answered_ >= mine || dead_; });
        // False after a timeout does not withdraw the request; the thread may still take it.
        return answered_ >= mine && ownedOk_;
    }

  private:
    struct Request {
        std::string text;
        bool primary = false;
        std::uint64_t serial = 0;
    };

    void Wake() {
        char b = 1;
        // A full pipe already wakes the thread.
        [[maybe_unused]] ssize_t n = write(wakeWrite_, &b, 1);
    }

    void Run() {
        pollfd fds[2] = {{xcb_get_file_descriptor(c_), POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        for (;;) {
            // xcb may already hold events in its own queue, which poll on the socket would not
            // report, so the queue is emptied before each sleep.
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                Reply<xcb_generic_event_t> event(e);
                server_.Handle(e);
            }
            if (xcb_connection_has_error(c_)) {
                std::fprintf(stderr, "mokorie: the clipboard's connection to the display broke\n");
                std::lock_guard lock(mutex_);
                dead_ = true;
                done_cv_.notify_all();
                return;
            }
            std::optional<Request> request;
            {
                std::lock_guard lock(mutex_);
                if (stop_)
                    return;
                if (request_)
                    request.swap(request_);
            }
            if (request) {
                // Run without the mutex, so a slow server does not keep callers from leaving a
                // newer request.
                bool ok = server_.Own(std::move(request->text), request->primary);
                std::lock_guard lock(mutex_);
                answered_ = request->serial;
                ownedOk_ = ok;
                done_cv_.notify_all();
                continue; // taking it may have queued events
            }
            server_.ForgetStalled();
            // With a transfer under way the thread wakes each second to sweep; otherwise -1 sleeps
            // until the socket or the pipe has something.
            int timeout = server_.Transferring() ? kTransferSweepMs : -1;
            if (poll(fds, 2, timeout) > 0 && (fds[1].revents & POLLIN)) {
                char buf[64];
                // Empties the pipe, so that many wakes cost one pass; the read end does not block,
                // which ends the loop.
                while (read(wakeRead_, buf, sizeof buf) > 0) {
                }
            }
        }
    }

    xcb_connection_t* c_;
    int wakeRead_, wakeWrite_;
    SelectionServer server_; // touched by the thread only

    std::mutex mutex_;
    std::condition_variable done_cv_;
    std::optional<Request> request_;
    std::uint64_t asked_ = 0, answered_ = 0;
    bool ownedOk_ = false, dead_ = false, stop_ = false;
    std::thread thread_;
};

} // namespace

std::unique_ptr<ClipboardOwner> ClipboardOwner::Start() {
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    // xcb_connect reports failure through an error connection, which still has to be disconnected.
    if (!c || xcb_connection_has_error(c)) {
        if (c)
            xcb_disconnect(c);
        return nullptr;
    }
    int wake[2];
    // Non-blocking at both ends: Wake cannot hang on a full pipe, nor the thread's read on an
    // empty one.
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        xcb_disconnect(c);
        return nullptr;
    }
    return std::make_unique<Owner>(c, wake[0], wake[1]);
}

} // namespace platform::x11
