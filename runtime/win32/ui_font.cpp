#include "runtime/win32/ui_font.h"

namespace runtime::win32 {

HFONT MessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        if (HFONT font = CreateFontIndirectW(&metrics.lfMessageFont))
            return font;
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

} // namespace runtime::win32
