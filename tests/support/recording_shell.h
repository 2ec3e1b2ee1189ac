#pragma once

#include "tray/icon_table.h"
#include "tray/shell.h"

#include <utility>
#include <vector>

namespace testing_support {

// A notification area seen from the form's side: every record read goes on to the shell behind
// it, and is kept here, with the icons it leaves, for a test to read.
class RecordingShell : public tray::Shell {
  public:
    explicit RecordingShell(tray::Shell& inner) : inner_(inner) {}

    int Shell_NotifyIconA(tray::DWORD dwMessage, const tray::NOTIFYICONDATA* lpData) override {
        if (tray::ReadRecord(lpData)) {
            calls.emplace_back(dwMessage, *lpData);
            table_.Apply(dwMessage, lpData);
        }
        return inner_.Shell_NotifyIconA(dwMessage, lpData);
    }

    std::vector<tray::Icon> icons() const { return table_.icons(); }
    std::vector<std::pair<tray::DWORD, tray::NOTIFYICONDATA>> calls;

  private:
    tray::Shell& inner_;
    tray::IconTable table_;
};

} // namespace testing_support
