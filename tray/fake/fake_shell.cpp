/*
 * Logs each readable record before the table judges it, so refused ones are kept too.
 */
#include "tray/fake/fake_shell.h"

namespace tray {

int FakeShell::Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) {
    if (!ReadRecord(lpData))
        return 0;
    calls.emplace_back(dwMessage, *lpData);
    return table_.Apply(dwMessage, lpData).change != IconTable::Change::None ? 1 : 0;
}

} // namespace tray
