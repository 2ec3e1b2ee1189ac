#include "app/form1.h"
#include "platform/desktop.h"
#include "platform/prev_instance.h"
#include "tray/shell_notify.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    // The desktop layer speaks X11; under Wayland that is XWayland.
    qputenv("QT_QPA_PLATFORM", "xcb");
    // The palette is laid out in the screen's own pixels; fonts still follow Xft.dpi.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "mokorie: no X display: DISPLAY is not set\n");
        return 2;
    }
    std::unique_ptr<platform::Desktop> desktop = platform::CreateDesktop();
    if (!desktop) {
        std::fprintf(stderr, "mokorie: cannot open the X display %s\n", display);
        return 2;
    }

    QApplication qapp(argc, argv);
    // The palette hides itself all day; closing a message box must not end the program.
    qapp.setQuitOnLastWindowClosed(false);

    tray::NotificationArea shell(true);
    std::string displayName = display;
    app::Form1 form(
        app::Runtime{*desktop, shell, QCoreApplication::applicationDirPath().toStdString(),
                     [displayName] { return platform::PrevInstance(displayName); }, nullptr});
    form.Form_Load();
    if (form.Unloaded())
        return form.ExitCode();
    return qapp.exec();
}
