/*
 * Keeps the primary screen's width and twips per pixel in a cache that a change counter makes
 * stale. NoteScreenChange only raises the counter; the next getter notices the difference in
 * Refresh and asks the ScreenQueries again. All three measures are read together, so they belong
 * to the same reading.
 */
#include "platform/win32/screen_measures.h"

#include <atomic>

#include <windows.h>

namespace platform::win32 {
namespace {

constexpr double kTwipsPerInch = 1440;
constexpr int MDT_EFFECTIVE_DPI = 0;
using GetDpiForMonitorFn = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);

std::atomic<std::uint32_t> changes{0};

double twipsPerPixel(int dpi) {
    // 96 dpi gives 15 twips a pixel and 144 gives 10; a dpi of 0, from a failed query, counts as
    // 96.
    return kTwipsPerInch / (dpi > 0 ? dpi : USER_DEFAULT_SCREEN_DPI);
}

class Windows : public ScreenQueries {
  public:
    int ScreenWidthPixels() override { return GetSystemMetrics(SM_CXSCREEN); }

    Dpi EdgeDpi() override {
        // Per-monitor scale came with Windows 8.1's shcore; before it, the system's one.
        static const auto perMonitor = [] {
            // The library is never freed, so the function pointer kept in the static stays valid.
            HMODULE shcore = LoadLibraryW(L"shcore.dll");
            return shcore ? reinterpret_cast<GetDpiForMonitorFn>(
                                reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                          : nullptr;
        }();
        if (perMonitor) {
            // The last column of the primary screen: at a width of 1920 it is x = 1919, since 1920
            // would already lie beyond it.
            POINT edge{GetSystemMetrics(SM_CXSCREEN) - 1, 0};
            UINT x = 0, y = 0;
            if (HMONITOR m = MonitorFromPoint(edge, MONITOR_DEFAULTTOPRIMARY);
                m && SUCCEEDED(perMonitor(m, MDT_EFFECTIVE_DPI, &x, &y)) && x > 0 && y > 0)
                return {static_cast<int>(x), static_cast<int>(y)};
        }
        // Stays 0, 0 when there is no screen DC, which twipsPerPixel turns into the default.
        Dpi dpi;
        if (HDC screen = GetDC(nullptr)) {
            dpi = {GetDeviceCaps(screen, LOGPIXELSX), GetDeviceCaps(screen, LOGPIXELSY)};
            ReleaseDC(nullptr, screen);
        }
        return dpi;
    }
};

} // namespace

ScreenQueries& WindowsScreen() {
    static Windows windows;
    return windows;
}

void NoteScreenChange() {
    // Relaxed is enough: the number alone is passed on, and no other data is published with it.
    changes.fetch_add(1, std::memory_order_relaxed);
}

std::uint32_t ScreenChanges() {
    return changes.load(std::memory_order_relaxed);
}

void ScreenMeasures::Refresh() {
    // Taken before the queries: a change that arrives while they run leaves seen_ behind, and the
    // next call reads again.
    std::uint32_t now = ScreenChanges();
    // read_ forces the first reading, when both counts may still be 0.
    if (read_ && now == seen_)
        return;
    read_ = true;
    seen_ = now;
    ScreenQueries::Dpi dpi = queries_.EdgeDpi();
    twipsX_ = twipsPerPixel(dpi.x);
    twipsY_ = twipsPerPixel(dpi.y);
    // 1920 pixels at 144 dpi are 19200 twips.
    widthTwips_ = queries_.ScreenWidthPixels() * twipsX_;
}

double ScreenMeasures::TwipsPerPixelX() {
    Refresh();
    return twipsX_;
}

double ScreenMeasures::TwipsPerPixelY() {
    Refresh();
    return twipsY_;
}

double ScreenMeasures::ScreenWidthTwips() {
    Refresh();
    return widthTwips_;
}

} // namespace platform::win32
