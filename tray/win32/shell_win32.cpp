/*
 * Widens each notify record and passes it to Windows; a null or refused record returns 0 without
 * that call.
 */
#include "tray/win32/shell_win32.h"

#include "tray/win32/widen_record.h"

namespace tray::win32 {

int NotifyShell::Shell_NotifyIconA(DWORD dwMessage, const tray::NOTIFYICONDATA* lpData) {
    if (!lpData)
        return 0;
    std::optional<NOTIFYICONDATAA> record = WidenRecord(*lpData);
    if (!record)
        return 0;
    return ::Shell_NotifyIconA(dwMessage, &*record);
}

} // namespace tray::win32
