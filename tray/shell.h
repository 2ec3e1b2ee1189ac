#pragma once

#include "tray/notifyicondata.h"

namespace tray {

// The notification area as the palette calls it.
class Shell {
  public:
    virtual ~Shell() = default;
    // Nonzero on success. NIM_DELETE of an icon that does not exist does nothing.
    virtual int Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) = 0;
};

} // namespace tray
