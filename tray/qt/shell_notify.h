#pragma once

#include "tray/icon_table.h"
#include "tray/notifyicondata.h"
#include "tray/shell.h"

#include <QDBusConnection>
#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>
#include <map>
#include <memory>

class QDBusServiceWatcher;

namespace platform::x11 {
class TrayDock;
}

namespace tray {

class StatusNotifierItem;
class XEmbedIcon;

// Stands in for the shell's notification area: keeps the icons that records name (as
// tray/icon_table.h decides), shows each through the desktop's tray, and posts mouse actions on
// them to the owner window as the record's callback message, with the mouse message number in
// lParam.
//
// An icon is a StatusNotifierItem while a watcher on the session bus shows it, and an icon in
// the XEmbed tray otherwise: from the start when there is no watcher, when the watcher does not
// take the item within a short bound, and while the watcher is gone. The watcher's coming and
// going is followed for the life of the program, so the icon survives a panel that restarts.
// Nothing here waits for the watcher.
class NotificationArea : public QObject, public Shell {
    Q_OBJECT
  public:
    using WindowProc = std::function<void(UINT msg, std::uint32_t wParam, std::uint32_t lParam)>;

    // Looks for a StatusNotifierItem watcher on the bus (the session's) once it has an icon.
    explicit NotificationArea(const QDBusConnection& bus);
    ~NotificationArea() override;

    HICON RegisterIcon(const QIcon& icon);
    void RegisterWindow(HWND hWnd, WindowProc proc);

    // Nonzero on success. NIM_DELETE of an icon that does not exist does nothing.
    int Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) override;

  private slots:
    void HostRegistered();

  private:
    using Key = std::pair<HWND, UINT>;
    // How a kept icon is shown.
    struct Entry {
        Icon icon;
        std::unique_ptr<StatusNotifierItem> item; // on the bus, for a watcher to show
        bool itemShown = false;                   // a watcher has taken it
        std::unique_ptr<XEmbedIcon> docked;       // while no watcher shows the item
    };

    void Show(const Key& key, Entry& e);
    void OfferItem(const Key& key, Entry& e);
    void Dock(const Key& key, Entry& e);
    void KeepDocked(std::unique_ptr<XEmbedIcon> docked);
    void WatcherChanged(bool present);
    QIcon PictureOf(const Entry& e) const;
    // What the XEmbed tray reports for a click, delivered as a watcher's is.
    void Activate(HWND owner, UINT id, QSystemTrayIcon::ActivationReason reason);
    void Post(HWND owner, UINT id, UINT msg);

    QDBusConnection bus_;
    IconTable table_;
    bool following_ = false;      // the watcher's name is followed
    bool watcherPresent_ = false; // it has an owner
    QDBusServiceWatcher* watcher_ = nullptr;
    std::unique_ptr<platform::x11::TrayDock> dock_;
    bool dockOpened_ = false;
    unsigned itemsShown_ = 0;
    std::unique_ptr<XEmbedIcon> spare_; // a deleted icon's docked window, for the next one
    std::map<Key, Entry> entries_;
    std::map<HICON, QIcon> iconHandles_;
    std::map<HWND, WindowProc> windows_;
};

} // namespace tray
