#pragma once

#include "tray/qt/sni_types.h"

#include <QDBusAbstractAdaptor>
#include <QDBusVariant>
#include <QStringList>

#include <functional>

namespace tray {

// The item's menu (com.canonical.dbusmenu): one hidden entry. Xfce's panel never calls
// ContextMenu; on a right click it opens the item's menu, or its own when the item's is empty. So
// it opens ours, an empty popup, and tells us with AboutToShow of the root: that is the right
// click. Withdrawing the entry makes the panel close the popup; it comes back once a host has
// read the menu without it. KDE's tray also asks AboutToShow, and shows no menu without a visible
// entry.
class ItemMenu : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.canonical.dbusmenu")
    Q_PROPERTY(uint Version READ Version)
    Q_PROPERTY(QString TextDirection READ TextDirection)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(QStringList IconThemePath READ IconThemePath)

  public:
    // opened: the host opens the menu on the root.
    ItemMenu(QObject* object, std::function<void()> opened);

    uint Version() const { return 3; }
    QString TextDirection() const { return QStringLiteral("ltr"); }
    QString Status() const { return QStringLiteral("normal"); }
    QStringList IconThemePath() const { return {}; }

  public slots:
    uint GetLayout(int parentId, int recursionDepth, const QStringList& propertyNames,
                   tray::sni::MenuLayout& layout);
    tray::sni::MenuPropertiesList GetGroupProperties(const QList<int>& ids,
                                                     const QStringList& propertyNames);
    QDBusVariant GetProperty(int id, const QString& name);
    void Event(int id, const QString& eventId, const QDBusVariant& data, uint timestamp);
    QList<int> EventGroup(const tray::sni::MenuEvents& events);
    bool AboutToShow(int id);
    QList<int> AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors);

  signals:
    void LayoutUpdated(uint revision, int parent);

  private:
    bool Known(int id) const;
    QVariantMap PropertiesOf(int id) const;
    sni::MenuLayout LayoutOf(int id, int depth) const;
    bool WithdrawEntry();
    void RestoreEntry();

    std::function<void()> opened_;
    uint revision_ = 1;
    bool entryThere_ = true;
};

} // namespace tray
