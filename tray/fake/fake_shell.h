#pragma once

#include "tray/icon_table.h"
#include "tray/shell.h"

#include <utility>
#include <vector>

namespace tray {

// Keeps the icons that records name, as the shell would, and records every call; shows
// nothing. For tests.
class FakeShell : public Shell {
  public:
    int Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) override;

    std::vector<Icon> icons() const { return table_.icons(); }
    std::vector<std::pair<DWORD, NOTIFYICONDATA>> calls; // every record read

  private:
    IconTable table_;
};

} // namespace tray
