#include "runtime/win32/win32_runtime.h"

#include "platform/win32/handles.h"
#include "runtime/win32/app_path.h"
#include "runtime/win32/icons.h"
#include "runtime/win32/wide.h"
#include "tray/win32/shell_win32.h"

#include <ole2.h>

namespace runtime::win32 {

using platform::win32::ToSeam;
namespace {

runtime::HICON seamIcon(::HICON icon) {
    return static_cast<runtime::HICON>(ToSeam(icon));
}

} // namespace

Win32Runtime::Win32Runtime(std::unique_ptr<tray::Shell> shell) : shell_(std::move(shell)) {
    // Drops on the list and drags out of it need OLE on this thread.
    oleReady_ = SUCCEEDED(OleInitialize(nullptr));
    if (!shell_)
        shell_ = std::make_unique<tray::win32::NotifyShell>();
    window_ = std::make_unique<FormWindow>();
    running_ = MakeIcon(false);
    paused_ = MakeIcon(true);
    windowIcon_ = MakeIcon(false);
    picture1_.Picture = seamIcon(running_);
    picture2_.Picture = seamIcon(paused_);
    window_->SetIcon(windowIcon_);
    if (oleReady_)
        window_->List1().AcceptDrops();
}

Win32Runtime::~Win32Runtime() {
    window_.reset();
    for (::HICON icon : {running_, paused_, windowIcon_})
        if (icon)
            DestroyIcon(icon);
    if (oleReady_)
        OleUninitialize();
}

int Win32Runtime::MsgBox(const std::u16string& prompt, int buttons, const std::u16string& title) {
    // Topmost, so that it stands above the topmost palette; task-modal with no owner, so that
    // the palette takes no input while it waits and stays a window of its own: under wine an
    // owner is made a managed window for good, and the window manager then keeps the keyboard
    // from the chooser.
    int pressed = MessageBoxW(nullptr, Wide(prompt), Wide(title),
                              static_cast<UINT>(buttons) | MB_TASKMODAL | MB_TOPMOST);
    // Only OK is consent in a box with Cancel (a box that failed answers 0); a box with OK
    // alone has nothing else to answer, whatever Escape gives there.
    if ((buttons & 0x0F) == vbOKCancel)
        return pressed == IDOK ? vbOK : vbCancel;
    return vbOK;
}

std::string Win32Runtime::AppPath() {
    return win32::AppPath();
}

platform::InstanceCheck Win32Runtime::PrevInstance() {
    return platform::PrevInstance({});
}

int Win32Runtime::Run() {
    MSG msg;
    BOOL got;
    while ((got = GetMessageW(&msg, nullptr, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return got == 0 ? static_cast<int>(msg.wParam) : 1;
}

} // namespace runtime::win32
