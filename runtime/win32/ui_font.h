#pragma once

#include <windows.h>

namespace runtime::win32 {

// The system's message font, which shows Japanese; the caller deletes it. For a DPI other than
// 0, the font as Windows sizes it for a monitor of that DPI.
HFONT MessageFont(UINT dpi = 0);

} // namespace runtime::win32
