#include "app/form1.h"
#include "platform/desktop.h"
#include "runtime/form_runtime.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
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

    std::unique_ptr<runtime::FormRuntime> rt = runtime::CreateRuntime(argc, argv, display);
    app::Form1 form(*rt, *desktop);
    form.Form_Load();
    if (form.Unloaded())
        return form.ExitCode();
    return rt->Run();
}
