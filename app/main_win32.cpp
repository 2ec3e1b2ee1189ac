#include "app/form1.h"
#include "platform/desktop.h"
#include "runtime/form_runtime.h"

// The Windows program: a GUI program without a console (-mwindows), so nothing is printed.
int main(int argc, char** argv) {
    std::unique_ptr<platform::Desktop> desktop = platform::CreateDesktop();
    std::unique_ptr<runtime::FormRuntime> rt = runtime::CreateRuntime(argc, argv, {});
    app::Form1 form(*rt, *desktop);
    form.Form_Load();
    if (form.Unloaded())
        return form.ExitCode();
    return rt->Run();
}
