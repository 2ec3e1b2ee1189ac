/*
 * Makes the system's message font for a given DPI. It asks Windows for metrics at that DPI, falls
 * back to scaling the system's own, and ends with a stock font if neither gives one.
 */
#include "runtime/win32/ui_font.h"

namespace runtime::win32 {
namespace {

using SystemParametersInfoForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);

// Windows 10 1607 and later size the metrics for any monitor's DPI.
SystemParametersInfoForDpiFn forDpi() {
    // Looked up once at run time, so the program still starts where user32.dll lacks the function;
    // the result is then null.
    static const auto fn = reinterpret_cast<SystemParametersInfoForDpiFn>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi")));
    return fn;
}

UINT systemDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 0;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? static_cast<UINT>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

} // namespace

HFONT MessageFont(UINT dpi) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    bool got = false;
    if (dpi && forDpi())
        got = forDpi()(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi);
    // A height of -12 at a system DPI of 96 becomes -18 for 144.
    if (!got && SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        got = true;
        // Where Windows cannot size them for a monitor, the system's metrics scaled to it.
        if (UINT system = systemDpi(); dpi && dpi != system)
            metrics.lfMessageFont.lfHeight = MulDiv(
                metrics.lfMessageFont.lfHeight, static_cast<int>(dpi), static_cast<int>(system));
    }
    if (got)
        if (HFONT font = CreateFontIndirectW(&metrics.lfMessageFont))
            return font;
    // DeleteObject on a stock object does no harm, so callers can treat both results alike.
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace runtime::win32
