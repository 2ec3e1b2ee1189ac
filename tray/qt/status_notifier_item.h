#pragma once

#include "tray/notifyicondata.h"
#include "tray/qt/sni_types.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusObjectPath>
#include <QIcon>
#include <QObject>

#include <functional>
#include <memory>

namespace tray {

extern const QString kWatcherService;

// One icon in a StatusNotifierItem host. It owns a bus name of its own, whose release is how
// hosts learn that the icon has gone, and reports what the host tells it as mouse message
// numbers. One item at a time per connection: its objects sit at the paths hosts look at.
class StatusNotifierItem : public QObject {
    Q_OBJECT
  public:
    using Clicked = std::function<void(UINT mouseMessage)>;
    using Registered = std::function<void(bool shown)>;

    StatusNotifierItem(const QDBusConnection& bus, const QString& service, const QIcon& icon,
                       const QString& tip, const Clicked& clicked);
    ~StatusNotifierItem() override;

    // Takes the name and exports the item and its menu: false when any of these fails.
    bool Export();
    // Asks the watcher to show the item, without waiting: registered(true) once the watcher has
    // taken it and a host shows items, registered(false) when it refused, has no host, or gave
    // no answer within the bound. A later call replaces an unanswered one.
    void Register(Registered registered);

  private:
    QDBusConnection bus_;
    QString service_;
    QObject item_, menu_;
    bool ownsName_ = false, exportsItem_ = false, exportsMenu_ = false;
    std::unique_ptr<QObject> asking_; // the calls of the last Register, gone with it
};

// org.kde.StatusNotifierItem as hosts read it. The icon is never changed in place: a new look
// is a new item.
class ItemAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ Category)
    Q_PROPERTY(QString Id READ Id)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(int WindowId READ WindowId)
    Q_PROPERTY(QString IconThemePath READ NoName)
    Q_PROPERTY(QString IconName READ NoName)
    Q_PROPERTY(tray::sni::Pixmaps IconPixmap READ IconPixmap)
    Q_PROPERTY(QString OverlayIconName READ NoName)
    Q_PROPERTY(tray::sni::Pixmaps OverlayIconPixmap READ NoPixmaps)
    Q_PROPERTY(QString AttentionIconName READ NoName)
    Q_PROPERTY(tray::sni::Pixmaps AttentionIconPixmap READ NoPixmaps)
    Q_PROPERTY(QString AttentionMovieName READ NoName)
    Q_PROPERTY(tray::sni::ToolTip ToolTip READ ToolTip)
    Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)
    Q_PROPERTY(QDBusObjectPath Menu READ Menu)

  public:
    ItemAdaptor(QObject* object, const QIcon& icon, const QString& tip,
                StatusNotifierItem::Clicked clicked);

    QString Category() const { return QStringLiteral("ApplicationStatus"); }
    QString Id() const;
    QString Title() const;
    QString Status() const { return QStringLiteral("Active"); }
    int WindowId() const { return 0; }
    QString NoName() const { return {}; }
    sni::Pixmaps IconPixmap() const { return pixmaps_; }
    sni::Pixmaps NoPixmaps() const { return {}; }
    sni::ToolTip ToolTip() const { return {{}, {}, tip_, {}}; }
    // Hosts that see a menu item open the menu on a left click instead of activating.
    bool ItemIsMenu() const { return false; }
    QDBusObjectPath Menu() const;

  public slots:
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

  private:
    sni::Pixmaps pixmaps_;
    QString tip_;
    StatusNotifierItem::Clicked clicked_;
};

} // namespace tray
