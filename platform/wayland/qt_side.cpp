/*
 * Ties the Wayland connection to Qt's event loop: a socket notifier dispatches incoming events,
 * and the dispatcher's signal before sleeping flushes outgoing requests.
 */
#include "platform/wayland/qt_side.h"

#include "platform/wayland/client.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <wayland-client.h>

namespace platform::wayland {

// The handlers hold the connection by reference, so it must stay alive while the loop can run
// them. The notifier belongs to the application and is deleted with it.
void WatchOnToolkitLoop(Connection& connection) {
    auto* app = QCoreApplication::instance();
    auto* notifier = new QSocketNotifier(wl_display_get_fd(connection.display()),
                                         QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app,
                     [&connection] { connection.Dispatch(); });
    // Requests made by handlers reach the compositor before the loop sleeps.
    QObject::connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock,
                     app, [&connection] { connection.Flush(); });
}

void RunLater(std::chrono::milliseconds delay, std::function<void()> fn) {
    // With the application as context, the call is dropped if the application is destroyed first.
    QTimer::singleShot(delay, QCoreApplication::instance(), std::move(fn));
}

} // namespace platform::wayland
