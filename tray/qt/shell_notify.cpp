#include "tray/qt/shell_notify.h"

#include "platform/x11/tray_dock.h"
#include "tray/qt/status_notifier_item.h"
#include "tray/qt/xembed_icon.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QTimer>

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
    return 0;
}

} // namespace

NotificationArea::NotificationArea(const QDBusConnection& bus) : bus_(bus) {}
NotificationArea::~NotificationArea() = default;

HICON NotificationArea::RegisterIcon(const QIcon& icon) {
    HICON handle = static_cast<HICON>(iconHandles_.size() + 1);
    iconHandles_[handle] = icon;
    return handle;
}

void NotificationArea::RegisterWindow(HWND hWnd, WindowProc proc) {
    windows_[hWnd] = std::move(proc);
}

int NotificationArea::Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) {
    IconTable::Result r = table_.Apply(dwMessage, lpData);
    Key key(r.icon.owner, r.icon.id);
    switch (r.change) {
    case IconTable::Change::None:
        return 0;
    case IconTable::Change::Deleted:
        if (auto found = entries_.find(key); found != entries_.end()) {
            KeepDocked(std::move(found->second.docked));
            entries_.erase(found);
        }
        return 1;
    case IconTable::Change::Added:
        break;
    }
    Entry& e = entries_[key];
    e.icon = std::move(r.icon);
    Show(key, e);
    return 1;
}

void NotificationArea::Show(const Key& key, Entry& e) {
    if (!following_) {
        following_ = true;
        if (bus_.isConnected()) {
            // Followed before the question below, so that no change after its answer is missed.
            watcher_ = new QDBusServiceWatcher(kWatcherService, bus_,
                                               QDBusServiceWatcher::WatchForOwnerChange, this);
            connect(watcher_, &QDBusServiceWatcher::serviceOwnerChanged, this,
                    [this](const QString&, const QString&, const QString& owner) {
                        WatcherChanged(!owner.isEmpty());
                    });
            bus_.connect(kWatcherService, QStringLiteral("/StatusNotifierWatcher"), kWatcherService,
                         QStringLiteral("StatusNotifierHostRegistered"), this,
                         SLOT(HostRegistered()));
            // Asked of the bus itself, which answers at once; the watcher is asked nothing here.
            QDBusReply<bool> owned = bus_.interface()->isServiceRegistered(kWatcherService);
            watcherPresent_ = owned.isValid() && owned.value();
        }
    }
    if (watcherPresent_)
        OfferItem(key, e);
    else
        Dock(key, e);
}

void NotificationArea::OfferItem(const Key& key, Entry& e) {
    if (!e.item) {
        QString service = QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                              .arg(QCoreApplication::applicationPid())
                              .arg(++itemsShown_);
        auto item = std::make_unique<StatusNotifierItem>(
            bus_, service, PictureOf(e), QString::fromStdU16String(e.icon.tip),
            [this, key](UINT msg) { Post(key.first, key.second, msg); });
        if (!item->Export()) {
            Dock(key, e);
            return;
        }
        e.item = std::move(item);
    }
    e.itemShown = false;
    e.item->Register([this, key](bool shown) {
        auto it = entries_.find(key);
        if (it == entries_.end())
            return;
        Entry& e = it->second;
        // A watcher that accepted the item and went before its answer was read holds it
        // nowhere now: the icon stays docked.
        if (shown && watcherPresent_) {
            e.itemShown = true;
            e.docked.reset();
            return;
        }
        // Without its name, a watcher that answers late cannot show a second icon beside the
        // docked one; the watcher's next coming gets a new item.
        e.item.reset();
        Dock(key, e);
    });
}

void NotificationArea::Dock(const Key& key, Entry& e) {
    if (e.docked)
        return;
    if (!dockOpened_) {
        dockOpened_ = true;
        // Only the X11 platform has an XEmbed tray; elsewhere (offscreen) the icon waits unseen.
        if (QGuiApplication::platformName() == QStringLiteral("xcb"))
            dock_ = platform::x11::TrayDock::Open();
    }
    QString tip = QString::fromStdU16String(e.icon.tip);
    if (spare_) {
        e.docked = std::move(spare_);
        e.docked->disconnect(this);
        e.docked->SetLook(PictureOf(e), tip);
    } else {
        e.docked = std::make_unique<XEmbedIcon>(dock_.get(), PictureOf(e), tip);
    }
    connect(
        e.docked.get(), &XEmbedIcon::activated, this,
        [this, key](QSystemTrayIcon::ActivationReason r) { Activate(key.first, key.second, r); });
}

// A deleted icon's place in the XEmbed tray is kept until the handler that deleted it returns:
// an icon added meanwhile (a new look is a delete and an add) takes it over, so the tray sees one
// window that changes its picture, not one that goes and another that comes (trayer gives a
// window that comes while another goes a width of one pixel).
void NotificationArea::KeepDocked(std::unique_ptr<XEmbedIcon> docked) {
    if (!docked)
        return;
    spare_ = std::move(docked);
    QTimer::singleShot(0, this, [this, kept = spare_.get()] {
        if (spare_.get() == kept)
            spare_.reset();
    });
}

// A watcher that comes (a panel started again) is offered every icon again, whatever the state;
// while none is there, the icons go to the XEmbed tray, and their items stay on the bus.
void NotificationArea::WatcherChanged(bool present) {
    watcherPresent_ = present;
    for (auto& [key, e] : entries_) {
        if (present) {
            OfferItem(key, e);
        } else {
            e.itemShown = false;
            Dock(key, e);
        }
    }
}

void NotificationArea::HostRegistered() {
    if (!watcherPresent_)
        return;
    for (auto& [key, e] : entries_)
        if (!e.itemShown)
            OfferItem(key, e);
}

QIcon NotificationArea::PictureOf(const Entry& e) const {
    auto found = iconHandles_.find(e.icon.icon);
    return found != iconHandles_.end() ? found->second : QIcon();
}

void NotificationArea::Activate(HWND owner, UINT id, QSystemTrayIcon::ActivationReason reason) {
    if (UINT msg = mouseMessage(reason))
        Post(owner, id, msg);
}

void NotificationArea::Post(HWND owner, UINT id, UINT msg) {
    auto e = entries_.find({owner, id});
    if (e == entries_.end())
        return;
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
