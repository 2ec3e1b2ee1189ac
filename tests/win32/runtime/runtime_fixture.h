#pragma once

#include "runtime/win32/win32_runtime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

// The Win32 runtime with a shell that keeps nothing, on the desk the tests run on. Windows need
// a display under wine: without DISPLAY the cases that make them are skipped.
namespace runtime::win32::testing {

class QuietShell : public tray::Shell {
  public:
    int Shell_NotifyIconA(tray::DWORD, const tray::NOTIFYICONDATA*) override { return 1; }
};

inline bool HaveDisplay() {
    const char* d = std::getenv("DISPLAY");
    return d && *d;
}

// Dispatches the thread's messages until done() holds or the bound has passed; done() once more.
inline bool PumpUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds bound = std::chrono::milliseconds(3000)) {
    auto until = std::chrono::steady_clock::now() + bound;
    while (!done() && std::chrono::steady_clock::now() < until) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
    return done();
}

// Dispatches what is queued now, and what that queues in turn.
inline void PumpQueued() {
    MSG msg;
    for (int round = 0; round < 8; ++round)
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
}

class RuntimeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!HaveDisplay())
            GTEST_SKIP() << "no DISPLAY: wine makes windows only on an X display";
        rt = std::make_unique<Win32Runtime>(std::make_unique<QuietShell>());
    }
    void TearDown() override { rt.reset(); }

    ::HWND Form() { return rt->Window().Handle(); }

    std::unique_ptr<Win32Runtime> rt;
};

} // namespace runtime::win32::testing
