#pragma once

#include "tray/shell.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace tray {

// Keeps the icons that records name, as the shell would, and records every call; shows
// nothing. For tests.
class FakeShell : public Shell {
  public:
    struct Icon {
        HWND owner = 0;
        UINT id = 0;
        UINT callback = 0;
        HICON icon = 0;
        std::u16string tip;
    };

    int Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) override;

    std::vector<Icon> icons() const;
    std::vector<std::pair<DWORD, NOTIFYICONDATA>> calls;

  private:
    std::map<std::pair<HWND, UINT>, Icon> icons_;
};

} // namespace tray
