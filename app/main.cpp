#include "app/form1.h"
#include "platform/desktop.h"
#include "runtime/form_runtime.h"
#ifdef MOKORIE_WAYLAND
#include "runtime/wayland/start.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifndef MOKORIE_VERSION
#error "MOKORIE_VERSION names the project's version (CMake's PROJECT_VERSION)"
#endif

namespace {

constexpr int kBadUsage = 2;

const char kUsage[] = "usage: mokorie [--help | --version]\n"
                      "A kaomoji palette at the right edge of the X screen, with an icon in the\n"
                      "notification area: a left click on the icon pauses or resumes it, a right\n"
                      "click ends it. Only one copy runs per user and X server.\n"
                      "  -h, --help     print this and exit\n"
                      "  -V, --version  print the version and exit\n";

// The answer to the command line, or -1 to start; decided before any display is opened, so
// that it answers on a console without one.
int Options(int argc, char** argv) {
    if (argc < 2)
        return -1;
    const char* a = argv[1];
    if (argc == 2 && (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc == 2 && (std::strcmp(a, "--version") == 0 || std::strcmp(a, "-V") == 0)) {
        std::printf("mokorie %s\n", MOKORIE_VERSION);
        return 0;
    }
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") != 0 && std::strcmp(argv[i], "-h") != 0 &&
            std::strcmp(argv[i], "--version") != 0 && std::strcmp(argv[i], "-V") != 0) {
            std::fprintf(stderr, "mokorie: unknown option '%s'\n", argv[i]);
            std::fputs(kUsage, stderr);
            return kBadUsage;
        }
    std::fputs("mokorie: give one option at a time\n", stderr);
    std::fputs(kUsage, stderr);
    return kBadUsage;
}

} // namespace

int main(int argc, char** argv) {
    if (int answered = Options(argc, argv); answered >= 0)
        return std::fflush(stdout) == 0 ? answered : 1;
#ifdef MOKORIE_WAYLAND
    // A compositor that offers what the palette needs gets it as its own client; any other
    // session goes on through X11 (XWayland) as before.
    if (runtime::wayland::Started wayland; runtime::wayland::StartOnWayland(argc, argv, wayland)) {
        app::Form1 form(*wayland.runtime, *wayland.desktop);
        form.Form_Load();
        if (form.Unloaded())
            return form.ExitCode();
        return wayland.runtime->Run();
    }
#endif
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        std::fprintf(stderr, "mokorie: no X display: DISPLAY is not set\n");
        return 2;
    }
    // The desktop asks the runtime's toolkit for the palette's window, its loop and clipboard.
    std::unique_ptr<platform::Toolkit> toolkit = runtime::CreateToolkit();
    std::unique_ptr<platform::Desktop> desktop = platform::CreateDesktop(toolkit.get());
    if (!desktop) {
        std::fprintf(stderr, "mokorie: cannot open the X display %s\n", display);
        return 2;
    }

    std::unique_ptr<runtime::FormRuntime> rt = runtime::CreateRuntime(argc, argv, display);
    app::Form1 form(*rt, *desktop);
    form.Form_Load();
    if (form.Unloaded())
        return form.ExitCode();
    return rt->Run();
}
