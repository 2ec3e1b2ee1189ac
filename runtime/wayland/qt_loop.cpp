/*
 * Ties the Wayland connection and the pipes of its transfers to Qt's event loop. A readable socket
 * leads to Dispatch, and queued requests are flushed before the loop blocks. A pipe is read
 * without blocking until its end, an error or a time limit.
 */
#include "runtime/wayland/qt_loop.h"

#include "platform/wayland/client.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <wayland-client.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace runtime::wayland {

void QtLoop::Watch(platform::wayland::Connection& connection) {
    auto* app = QCoreApplication::instance();
    auto* notifier =
        new QSocketNotifier(wl_display_get_fd(connection.display()), QSocketNotifier::Read, app);
    // A broken connection stays readable: it is watched no more.
    QObject::connect(notifier, &QSocketNotifier::activated, app, [&connection, notifier] {
        if (!connection.Dispatch())
            notifier->setEnabled(false);
    });
    // Requests made by handlers reach the compositor before the loop sleeps.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     app, [&connection] { connection.Flush(); });
}

namespace {

// A drop's source that stops writing must not keep the read open for ever.
constexpr std::chrono::seconds kReadBound{10};

} // namespace

// Takes over fd and closes it. On an error or timeout, done gets what was read so far, with whole
// false.
void QtLoop::ReadToEnd(int fd, std::function<void(std::string text, bool whole)> done) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    auto* app = QCoreApplication::instance();
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, app);
    auto* bound = new QTimer(notifier);
    // Shared, since the read handler and the timeout each hold their own copy of finish.
    auto text = std::make_shared<std::string>();
    auto finish = [notifier, fd, text, done](bool whole) {
        notifier->setEnabled(false);
        // Deferred, as finish runs inside a signal of the notifier or of its child timer.
        notifier->deleteLater();
        ::close(fd);
        done(std::move(*text), whole);
    };
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [fd, text, finish] {
        char buffer[65536];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n > 0) {
                text->append(buffer, static_cast<std::size_t>(n));
                continue;
            }
            if (n == 0)
                finish(true);
            else if (errno != EAGAIN && errno != EINTR)
                finish(false);
            // With EAGAIN the pipe is empty for now, and the notifier calls again when more
            // arrives.
            return;
        }
    });
    bound->setSingleShot(true);
    QObject::connect(bound, &QTimer::timeout, notifier, [finish] { finish(false); });
    // Arriving data does not restart this: a source that sends one byte a second is still cut off
    // after ten seconds.
    bound->start(kReadBound);
}

void QtLoop::RunLater(std::chrono::milliseconds delay, std::function<void()> fn) {
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(fn));
}

} // namespace runtime::wayland
