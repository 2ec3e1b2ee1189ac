#include "runtime/form_runtime.h"

#include "runtime/win32/win32_runtime.h"

namespace runtime {

std::unique_ptr<FormRuntime> CreateRuntime(int&, char**, const std::string&) {
    return std::make_unique<win32::Win32Runtime>();
}

// The Windows desktop calls the system itself, beside no toolkit.
std::unique_ptr<platform::Toolkit> CreateToolkit() {
    return nullptr;
}

} // namespace runtime
