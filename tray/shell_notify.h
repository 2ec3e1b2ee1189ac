#pragma once

#include "tray/notifyicondata.h"

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace tray {

// Stands in for the shell's notification area: keeps the icons that records name, shows each
// through the desktop's tray, and posts mouse actions on them to the owner window as the
// record's callback message, with the mouse message number in lParam.
class NotificationArea : public QObject {
    Q_OBJECT
  public:
    using WindowProc = std::function<void(UINT msg, std::uint32_t wParam, std::uint32_t lParam)>;

    struct Icon {
        HWND owner = 0;
        UINT id = 0;
        UINT callback = 0;
        HICON icon = 0;
        QString tip;
    };

    // With onDesktop false nothing is shown; the icons are only kept (tests).
    explicit NotificationArea(bool onDesktop);
    ~NotificationArea() override;

    HICON RegisterIcon(const QIcon& icon);
    void RegisterWindow(HWND hWnd, WindowProc proc);

    // Nonzero on success. NIM_DELETE of an icon that does not exist does nothing.
    int Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData);

    std::vector<Icon> icons() const;
    std::vector<std::pair<DWORD, NOTIFYICONDATA>> calls;

    // What the desktop tray reports for a click, delivered as the real one is.
    void activate(HWND owner, UINT id, QSystemTrayIcon::ActivationReason reason);

  private:
    struct Entry {
        Icon icon;
        std::unique_ptr<QSystemTrayIcon> shown;
    };
    bool onDesktop_;
    std::map<std::pair<HWND, UINT>, Entry> entries_;
    std::map<HICON, QIcon> iconHandles_;
    std::map<HWND, WindowProc> windows_;
};

} // namespace tray
