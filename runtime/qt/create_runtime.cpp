#include "runtime/form_runtime.h"

#include "runtime/qt/qt_runtime.h"
#include "runtime/qt/qt_toolkit.h"
#include "tray/qt/shell_notify.h"

namespace runtime {

std::unique_ptr<FormRuntime> CreateRuntime(int& argc, char** argv, const std::string& display) {
    // The desktop layer speaks X11; under Wayland that is XWayland.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The palette is laid out in the screen's own pixels; fonts still follow Xft.dpi.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    auto app = std::make_unique<QApplication>(argc, argv);
    // The palette hides itself all day; closing a message box must not end the program.
    app->setQuitOnLastWindowClosed(false);
    auto shell = std::make_unique<tray::NotificationArea>(QDBusConnection::sessionBus());
    return std::make_unique<qt::QtRuntime>(display, std::move(shell), std::move(app));
}

std::unique_ptr<platform::Toolkit> CreateToolkit() {
    return std::make_unique<qt::QtToolkit>();
}

} // namespace runtime
