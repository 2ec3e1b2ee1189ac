#include "runtime/wayland/start.h"

#include "platform/wayland/choice.h"
#include "platform/wayland/client.h"
#include "platform/wayland/wayland_desktop.h"
#include "runtime/wayland/qt_loop.h"
#include "runtime/wayland/wayland_runtime.h"
#include "tray/qt/shell_notify.h"

#include <QFileInfo>
#include <QLibraryInfo>

#include <cstdio>
#include <cstdlib>

namespace runtime::wayland {
namespace {

// The message boxes are Qt's own windows on the compositor.
bool QtCanShowWindows() {
    QString dir = QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms/");
    return QFileInfo::exists(dir + QStringLiteral("libqwayland-generic.so"));
}

} // namespace

bool StartOnWayland(int& argc, char** argv, Started& started) {
    const char* display = std::getenv("WAYLAND_DISPLAY");
    // Outside a Wayland session the X11 road is taken as it always was, without a word.
    if (!display || !*display)
        return false;
    started.loop = std::make_unique<QtLoop>();
    std::shared_ptr<platform::wayland::Connection> c =
        platform::wayland::Connection::Open(*started.loop);
    platform::wayland::Offered offered = c ? c->offered() : platform::wayland::Offered{};
#ifndef MOKORIE_KWIN
    offered.fakeInput = 0; // built without KWin's protocol
#endif
    platform::wayland::Choice choice =
        platform::wayland::Choose(display, c != nullptr, offered, QtCanShowWindows());
    std::fprintf(stderr, "mokorie: %s\n", choice.why.c_str());
    if (choice.session != platform::wayland::Session::Wayland)
        return false;

    qputenv("QT_QPA_PLATFORM", "wayland");
    // The palette is laid out in the compositor's logical pixels.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    auto app = std::make_unique<QApplication>(argc, argv);
    // The palette hides itself all day; closing a message box must not end the program.
    app->setQuitOnLastWindowClosed(false);
    std::string key = std::string("wayland-") + display;
    auto shell = std::make_unique<tray::NotificationArea>(QDBusConnection::sessionBus());
    auto inner = std::make_unique<qt::QtRuntime>(key, std::move(shell), std::move(app));
    started.runtime = std::make_unique<WaylandRuntime>(c, std::move(inner), key);
    started.desktop = platform::wayland::MakeDesktop(c);
    return true;
}

} // namespace runtime::wayland
