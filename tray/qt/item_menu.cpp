/*
 * Answers a D-Bus menu host from two pieces of state: whether the single entry is there, and a
 * revision number. AboutToShow of the root reports the opening through the callback and withdraws
 * the entry; the next GetLayout hands out the tree without it and queues its return. Both changes
 * raise the revision and emit LayoutUpdated for the root, which tells the host to read again.
 */
#include "tray/qt/item_menu.h"

#include <QMetaObject>

namespace tray {
namespace {

constexpr int kRoot = 0, kEntry = 1;

} // namespace

ItemMenu::ItemMenu(QObject* object, std::function<void()> opened)
    : QDBusAbstractAdaptor(object), opened_(std::move(opened)) {}

bool ItemMenu::Known(int id) const {
    return id == kRoot || (id == kEntry && entryThere_);
}

// Any id but the root gets the entry's properties, so callers check Known first.
QVariantMap ItemMenu::PropertiesOf(int id) const {
    if (id == kRoot)
        return {{QStringLiteral("children-display"), QStringLiteral("submenu")}};
    return {{QStringLiteral("visible"), false},
            {QStringLiteral("enabled"), false},
            {QStringLiteral("label"), QString()}};
}

sni::MenuLayout ItemMenu::LayoutOf(int id, int depth) const {
    sni::MenuLayout layout{id, PropertiesOf(id), {}};
    // Any nonzero depth, negative included, gives the whole tree, as the entry has no children.
    if (id == kRoot && depth != 0 && entryThere_)
        layout.children.append(sni::MenuLayout{kEntry, PropertiesOf(kEntry), {}});
    return layout;
}

uint ItemMenu::GetLayout(int parentId, int recursionDepth, const QStringList&,
                         sni::MenuLayout& layout) {
    layout = LayoutOf(Known(parentId) ? parentId : kRoot, recursionDepth);
    // Queued, so that the host has this answer before it hears of the entry's return.
    if (!entryThere_)
        QMetaObject::invokeMethod(this, &ItemMenu::RestoreEntry, Qt::QueuedConnection);
    return revision_;
}

sni::MenuPropertiesList ItemMenu::GetGroupProperties(const QList<int>& ids, const QStringList&) {
    sni::MenuPropertiesList list;
    for (int id : ids)
        if (Known(id))
            list.append(sni::MenuProperties{id, PropertiesOf(id)});
    return list;
}

QDBusVariant ItemMenu::GetProperty(int id, const QString& name) {
    return QDBusVariant(PropertiesOf(Known(id) ? id : kRoot).value(name, QString()));
}

void ItemMenu::Event(int, const QString&, const QDBusVariant&, uint) {}

QList<int> ItemMenu::EventGroup(const sni::MenuEvents& events) {
    QList<int> unknown;
    for (const sni::MenuEvent& e : events)
        if (!Known(e.id))
            unknown.append(e.id);
    return unknown;
}

// True only when this call withdrew the entry: a second opening before GetLayout still runs
// opened_ but returns false.
bool ItemMenu::AboutToShow(int id) {
    if (id != kRoot)
        return false;
    opened_();
    return WithdrawEntry();
}

QList<int> ItemMenu::AboutToShowGroup(const QList<int>& ids, QList<int>& idErrors) {
    QList<int> updated;
    // Order counts: for ids 0, 1 with the entry there, the root's turn withdraws it, so 1 lands in
    // idErrors.
    for (int id : ids) {
        if (!Known(id))
            idErrors.append(id);
        else if (AboutToShow(id))
            updated.append(id);
    }
    return updated;
}

bool ItemMenu::WithdrawEntry() {
    if (!entryThere_)
        return false;
    entryThere_ = false;
    // Raised before it is sent: from 1, a withdrawal announces 2 and the return 3.
    emit LayoutUpdated(++revision_, kRoot);
    return true;
}

void ItemMenu::RestoreEntry() {
    if (entryThere_)
        return;
    entryThere_ = true;
    emit LayoutUpdated(++revision_, kRoot);
}

} // namespace tray
