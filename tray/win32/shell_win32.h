#pragma once

#include "tray/shell.h"

namespace tray::win32 {

// The Windows shell's notification area: the palette's 88-byte record, widened to the
// platform's own, goes to the real Shell_NotifyIconA.
class NotifyShell : public tray::Shell {
  public:
    int Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) override;
};

} // namespace tray::win32
