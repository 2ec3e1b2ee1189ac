#pragma once

#include <windows.h>

namespace runtime::win32 {

// The system's message font, which shows Japanese; the caller deletes it.
HFONT MessageFont();

} // namespace runtime::win32
