#pragma once

#include "tray/shell.h"

#include <map>
#include <utility>
#include <vector>

namespace tray {

// Keeps the icons that records name, as the shell would, and records every call; shows
// nothing. For tests.
class FakeShell : public Shell {
  public:
    int Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) override;

    std::vector<Icon> icons() const;
    std::vector<std::pair<DWORD, NOTIFYICONDATA>> calls;

  private:
    std::map<std::pair<HWND, UINT>, Icon> icons_;
};

} // namespace tray
