/*
 * Keeps the icons that notify records add, shows them in the desktop's tray when there is one to
 * use, and carries clicks back to the owner window's procedure. Shell_NotifyIconA reads a record
 * into an entry keyed by owner and id, and Show gives that entry its tray object. Clicks return
 * through Post, straight from a StatusNotifierItem or by way of activate from a QSystemTrayIcon. A
 * picture must be registered before the record that names its handle, because it is looked up
 * once, when the icon is shown.
 */
#include "tray/shell_notify.h"

#include "tray/status_notifier_item.h"

#include <QCoreApplication>

namespace tray {
namespace {

UINT mouseMessage(QSystemTrayIcon::ActivationReason reason) {
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return WM_LBUTTONUP;
    case QSystemTrayIcon::Context:
        return WM_RBUTTONUP;
    case QSystemTrayIcon::MiddleClick:
        return WM_MBUTTONUP;
    case QSystemTrayIcon::DoubleClick:
        return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Unknown:
        break;
    }
    // 0 stands for no message; activate then posts nothing.
    return 0;
}

} // namespace

NotificationArea::NotificationArea(bool onDesktop) : onDesktop_(onDesktop) {}
NotificationArea::NotificationArea(const QDBusConnection& bus) : onDesktop_(true), bus_(bus) {}
NotificationArea::~NotificationArea() = default;

HICON NotificationArea::RegisterIcon(const QIcon& icon) {
    // Handles start at 1 and no icon is taken out of the map, so size + 1 is always unused: the
    // first icon gets 1, the second 2.
    HICON handle = static_cast<HICON>(iconHandles_.size() + 1);
    iconHandles_[handle] = icon;
    return handle;
}

void NotificationArea::RegisterWindow(HWND hWnd, WindowProc proc) {
    windows_[hWnd] = std::move(proc);
}

int NotificationArea::Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) {
    std::optional<Icon> icon = ReadRecord(lpData);
    if (!icon)
        return 0;
    // Logged once the record could be read, even if the message itself then fails.
    calls.emplace_back(dwMessage, *lpData);
    auto key = std::make_pair(icon->owner, icon->id);
    // Erasing the entry destroys its tray object along with it.
    if (dwMessage == NIM_DELETE)
        return entries_.erase(key) ? 1 : 0;
    // A second NIM_ADD for the same owner and id fails and leaves the first icon as it was.
    if (dwMessage != NIM_ADD || entries_.count(key))
        return 0;
    Entry& e = entries_[key];
    e.icon = *icon;
    if (onDesktop_ && !Show(key, e)) {
        // Without this, a later NIM_ADD for the same key would be refused as a duplicate.
        entries_.erase(key);
        return 0;
    }
    return 1;
}

bool NotificationArea::Show(std::pair<HWND, UINT> key, Entry& e) {
    if (tray_ == Tray::Undecided) {
        if (!bus_)
            bus_ = QDBusConnection::sessionBus();
        tray_ = StatusNotifierHostPresent(*bus_) ? Tray::StatusNotifier : Tray::XEmbed;
    }
    auto found = iconHandles_.find(e.icon.icon);
    QIcon picture = found != iconHandles_.end() ? found->second : QIcon();
    if (tray_ == Tray::StatusNotifier) {
        // The count rises even when showing fails, so this object does not reuse a name: in
        // process 4242 the first ends in -4242-1, the next in -4242-2.
        QString service = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(++itemsShown_);
        auto item = std::make_unique<StatusNotifierItem>(
            *bus_, service, picture, QString::fromStdU16String(e.icon.tip),
            [this, key](UINT msg) { Post(key.first, key.second, msg); });
        if (!item->Show())
            return false;
        e.shown = std::move(item);
        return true;
    }
    auto shown = std::make_unique<QSystemTrayIcon>(picture);
    shown->setToolTip(QString::fromStdU16String(e.icon.tip));
    connect(
        shown.get(), &QSystemTrayIcon::activated, this,
        [this, key](QSystemTrayIcon::ActivationReason r) { activate(key.first, key.second, r); });
    shown->show();
    e.shown = std::move(shown);
    return true;
}

std::vector<Icon> NotificationArea::icons() const {
    std::vector<Icon> out;
    for (const auto& [key, e] : entries_)
        out.push_back(e.icon);
    return out;
}

void NotificationArea::activate(HWND owner, UINT id, QSystemTrayIcon::ActivationReason reason) {
    if (UINT msg = mouseMessage(reason))
        Post(owner, id, msg);
}

void NotificationArea::Post(HWND owner, UINT id, UINT msg) {
    auto e = entries_.find({owner, id});
    if (e == entries_.end())
        return;
    // The callback number is read now, so a click already queued is still delivered if the icon is
    // deleted first; the window is looked up only on delivery.
    UINT callback = e->second.icon.callback;
    // Posted, not sent: the owner sees it from its message loop, after this handler returns.
    QMetaObject::invokeMethod(
        this,
        [this, owner, id, callback, msg] {
            if (auto w = windows_.find(owner); w != windows_.end())
                w->second(callback, id, msg);
        },
        Qt::QueuedConnection);
}

} // namespace tray
