// The floor for the tick inside a Qt event loop: a QApplication with one hidden window, a 100 ms
// QTimer beside a 1 ms kernel timer under a socket notifier (as the palette's two timers), and
// at each tick the same two questions as the palette, on a connection of its own. Runs for the
// given seconds.
#include <QApplication>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/timerfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c))
        return 1;
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char* name = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t* a = xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t active = a ? a->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(a);

    int fd = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    itimerspec period{{0, 1000000}, {0, 1000000}};
    timerfd_settime(fd, 0, &period, nullptr);
    QSocketNotifier notifier(fd, QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        std::uint64_t expirations = 0;
        if (read(fd, &expirations, sizeof expirations) != sizeof expirations)
            return;
        xcb_query_pointer_cookie_t pc = xcb_query_pointer(c, root);
        xcb_get_property_cookie_t ac = xcb_get_property(c, 0, root, active, XCB_ATOM_WINDOW, 0, 1);
        std::free(xcb_query_pointer_reply(c, pc, nullptr));
        std::free(xcb_get_property_reply(c, ac, nullptr));
    });
    QTimer slow;
    slow.start(100);
    double seconds = argc > 1 ? std::atof(argv[1]) : 10;
    QTimer::singleShot(static_cast<int>(seconds * 1000), &app, &QCoreApplication::quit);
    int rc = app.exec();
    xcb_disconnect(c);
    close(fd);
    return rc;
}
