// mokorie.exe as it is, with Timer2's ticks counted: the real desktop behind a wrapper that
// counts the foreground-window query, which only Timer2's tick makes, into the file named by
// the first argument.
#include "app/form1.h"
#include "bench/win32/tick_counter.h"
#include "platform/desktop.h"
#include "runtime/form_runtime.h"

#include <memory>
#include <string>

#undef CreateDesktop

namespace {

// Forwards each call unchanged to the desktop it owns, so the form behaves as it would on the real
// one; the sole addition is the tick in GetForegroundWindow. Another caller of that query would be
// counted as well, so the count equals Timer2's ticks only while that tick alone asks.
class Counted : public platform::Desktop {
  public:
    Counted(std::unique_ptr<platform::Desktop> real, const wchar_t* path)
        : real_(std::move(real)), counter_(path) {}
    platform::HWND GetForegroundWindow() override {
        // Counted before the query is passed on, so the tick is recorded whatever window comes
        // back, null included.
        counter_.Tick();
        return real_->GetForegroundWindow();
    }
    platform::BOOL SetForegroundWindow(platform::HWND h) override {
        return real_->SetForegroundWindow(h);
    }
    int GetSystemMetrics(int n) override { return real_->GetSystemMetrics(n); }
    platform::BOOL SystemParametersInfoA(platform::UINT a, platform::UINT u, void* p,
                                         platform::UINT f) override {
        return real_->SystemParametersInfoA(a, u, p, f);
    }
    platform::BOOL GetCursorPos(platform::POINT* p) override { return real_->GetCursorPos(p); }
    void keybd_event(platform::BYTE v, platform::BYTE s, platform::DWORD f,
                     std::uintptr_t x) override {
        real_->keybd_event(v, s, f, x);
    }
    platform::BOOL SetWindowPos(platform::HWND h, platform::HWND a, int x, int y, int cx, int cy,
                                platform::UINT f) override {
        return real_->SetWindowPos(h, a, x, y, cx, cy, f);
    }
    double TwipsPerPixelX() override { return real_->TwipsPerPixelX(); }
    double TwipsPerPixelY() override { return real_->TwipsPerPixelY(); }
    double ScreenWidthTwips() override { return real_->ScreenWidthTwips(); }
    void SetClipboardText(const char16_t* t, std::size_t n) override {
        real_->SetClipboardText(t, n);
    }

  private:
    std::unique_ptr<platform::Desktop> real_;
    TickCounter counter_;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2)
        return 2;
    // Widens the argument one byte to one wchar_t, without a code page conversion. The string is a
    // local of main declared before the desktop, so the pointer handed over below stays valid as
    // long as the counter lives.
    std::wstring path(argv[1], argv[1] + std::char_traits<char>::length(argv[1]));
    // Desktop, runtime and form are declared in this order because locals are destroyed in
    // reverse: the form goes first, while the two objects it was built on still exist.
    Counted desktop(platform::CreateDesktop(), path.c_str());
    std::unique_ptr<runtime::FormRuntime> rt = runtime::CreateRuntime(argc, argv, {});
    app::Form1 form(*rt, desktop);
    form.Form_Load();
    // Loading can already end in an unloaded form. The event loop is then never entered, and the
    // form's own exit code becomes the program's.
    if (form.Unloaded())
        return form.ExitCode();
    return rt->Run();
}
