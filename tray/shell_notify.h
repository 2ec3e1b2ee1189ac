#pragma once

#include "tray/notifyicondata.h"
#include "tray/shell.h"

#include <QDBusConnection>
#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tray {

// Stands in for the shell's notification area: keeps the icons that records name, shows each
// through the desktop's tray, and posts mouse actions on them to the owner window as the
// record's callback message, with the mouse message number in lParam. The tray is a
// StatusNotifierItem host when one is on the session bus at the first icon, and an XEmbed tray
// (through QSystemTrayIcon) otherwise; the choice holds for the process.
class NotificationArea : public QObject, public Shell {
    Q_OBJECT
  public:
    using WindowProc = std::function<void(UINT msg, std::uint32_t wParam, std::uint32_t lParam)>;

    // With onDesktop false nothing is shown; the icons are only kept (tests).
    explicit NotificationArea(bool onDesktop);
    // On the desktop, looking for a StatusNotifierItem host on the given bus (tests).
    explicit NotificationArea(const QDBusConnection& bus);
    ~NotificationArea() override;

    HICON RegisterIcon(const QIcon& icon);
    void RegisterWindow(HWND hWnd, WindowProc proc);

    // Nonzero on success. NIM_DELETE of an icon that does not exist does nothing.
    int Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) override;

    std::vector<Icon> icons() const;
    std::vector<std::pair<DWORD, NOTIFYICONDATA>> calls;

    // What the desktop tray reports for a click, delivered as the real one is.
    void activate(HWND owner, UINT id, QSystemTrayIcon::ActivationReason reason);

  private:
    struct Entry {
        Icon icon;
        std::unique_ptr<QObject> shown;
    };
    enum class Tray { Undecided, StatusNotifier, XEmbed };

    bool Show(std::pair<HWND, UINT> key, Entry& e);
    void Post(HWND owner, UINT id, UINT msg);

    bool onDesktop_;
    std::optional<QDBusConnection> bus_;
    Tray tray_ = Tray::Undecided;
    unsigned itemsShown_ = 0;
    std::map<std::pair<HWND, UINT>, Entry> entries_;
    std::map<HICON, QIcon> iconHandles_;
    std::map<HWND, WindowProc> windows_;
};

} // namespace tray
