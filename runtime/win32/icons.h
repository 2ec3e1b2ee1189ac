#pragma once

#include <windows.h>

namespace runtime::win32 {

// The running or the paused picture as a fully opaque 32 x 32 icon; the caller destroys it.
::HICON MakeIcon(bool paused);

} // namespace runtime::win32
