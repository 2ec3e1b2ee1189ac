#pragma once

#include "tray/notifyicondata.h"

#include <optional>

#include <windows.h>

#include <shellapi.h>

// shellapi.h names the platform's record NOTIFYICONDATA too; ours is tray::NOTIFYICONDATA.
#undef NOTIFYICONDATA

namespace tray::win32 {

// The 88-byte record as this platform's own first-version record: the same fields, the window
// and icon handles sign-extended to the platform's width, cbSize NOTIFYICONDATAA_V1_SIZE (88
// itself on 32-bit Windows); none for a record that is not the 88-byte form.
std::optional<NOTIFYICONDATAA> WidenRecord(const tray::NOTIFYICONDATA& record);

} // namespace tray::win32
