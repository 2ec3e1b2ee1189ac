/*
 * Offers one tray icon on the session bus as a StatusNotifierItem and turns the host's calls into
 * mouse messages. StatusNotifierHostPresent tells the caller beforehand whether a host is there to
 * draw it. The constructor builds the item and menu objects, Show publishes them and registers
 * with the watcher, and the destructor withdraws what was published. Calls from the host arrive at
 * ItemAdaptor, which passes the matching button message to the clicked callback.
 */
#include "tray/status_notifier_item.h"

#include "tray/item_menu.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusServiceWatcher>
#include <QGuiApplication>

namespace tray {
namespace {

// Also used as the interface name in calls to the watcher.
const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/MenuBar");
// The longest the program waits for the watcher's answer; it runs no events meanwhile.
constexpr int kWatcherTimeoutMs = 2000;
// The size drawn when the icon has none of its own.
constexpr int kPictureSize = 32;

// Gives one pixmap for each size the icon offers, so 16 and 32 yield two; an icon that lists no
// sizes is asked for a single 32 by 32.
sni::Pixmaps PixmapsOf(const QIcon& icon) {
    QList<QSize> sizes = icon.availableSizes();
    if (sizes.isEmpty())
        sizes.append(QSize(kPictureSize, kPictureSize));
    sni::Pixmaps pixmaps;
    for (const QSize& size : sizes)
        pixmaps.append(sni::PixmapOf(icon.pixmap(size).toImage()));
    return pixmaps;
}

} // namespace

// False on an error or a timeout as well as on a plain no, so the caller needs no separate failure
// path.
bool StatusNotifierHostPresent(const QDBusConnection& bus) {
    if (!bus.isConnected())
        return false;
    QDBusMessage get = QDBusMessage::createMethodCall(
        kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    get << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    QDBusMessage reply = bus.call(get, QDBus::Block, kWatcherTimeoutMs);
    // Properties.Get wraps its answer in a variant, hence the two steps to reach the bool.
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
           reply.arguments().first().value<QDBusVariant>().variant().toBool();
}

StatusNotifierItem::StatusNotifierItem(const QDBusConnection& bus, const QString& service,
                                       const QIcon& icon, const QString& tip, Clicked clicked)
    : bus_(bus), service_(service) {
    sni::RegisterTypes();
    // The adaptor belongs to item_, which deletes it, and must be attached before Show exports
    // item_ with ExportAdaptors.
    new ItemAdaptor(&item_, icon, tip, clicked);
    new ItemMenu(&menu_, [clicked] { clicked(WM_RBUTTONUP); });
    // A panel that starts again has a new watcher, which knows nothing of the item.
    auto* watcher = new QDBusServiceWatcher(kWatcherService, bus_,
                                            QDBusServiceWatcher::WatchForRegistration, this);
    // The name and objects are still published at this point, so only the registration is
    // repeated, without blocking the event loop.
    connect(watcher, &QDBusServiceWatcher::serviceRegistered, this,
            [this] { RegisterWithWatcher(false); });
}

// Undoes Show in reverse order, by its flags: Show can stop part way, and a name or path this item
// did not get must be left alone.
StatusNotifierItem::~StatusNotifierItem() {
    if (exportsMenu_)
        bus_.unregisterObject(kMenuPath);
    if (exportsItem_)
        bus_.unregisterObject(kItemPath);
    if (ownsName_)
        bus_.unregisterService(service_);
}

// Each step runs only if the one before it succeeded. The watcher is told last, when the name and
// both objects are already there for a host to read.
bool StatusNotifierItem::Show() {
    ownsName_ = bus_.registerService(service_);
    exportsItem_ =
        ownsName_ && bus_.registerObject(kItemPath, &item_, QDBusConnection::ExportAdaptors);
    exportsMenu_ =
        exportsItem_ && bus_.registerObject(kMenuPath, &menu_, QDBusConnection::ExportAdaptors);
    return exportsMenu_ && RegisterWithWatcher(true);
}

// With wait, true means the watcher accepted the item; without it, true means only that the
// message was queued.
bool StatusNotifierItem::RegisterWithWatcher(bool wait) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService,
                                       QStringLiteral("RegisterStatusNotifierItem"));
    call << service_;
    if (!wait)
        return bus_.send(call);
    return bus_.call(call, QDBus::Block, kWatcherTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

// The pixmaps are made once, here, so they do not follow later changes to the icon.
ItemAdaptor::ItemAdaptor(QObject* object, const QIcon& icon, const QString& tip,
                         StatusNotifierItem::Clicked clicked)
    : QDBusAbstractAdaptor(object), pixmaps_(PixmapsOf(icon)), tip_(tip),
      clicked_(std::move(clicked)) {}

QString ItemAdaptor::Id() const {
    return QCoreApplication::applicationName();
}

QString ItemAdaptor::Title() const {
    return QGuiApplication::applicationDisplayName();
}

// Must name the path at which Show exports menu_.
QDBusObjectPath ItemAdaptor::Menu() const {
    return QDBusObjectPath(kMenuPath);
}

// Hosts send Activate for each release of the left button, so a double click is two of them.
void ItemAdaptor::Activate(int, int) {
    clicked_(WM_LBUTTONUP);
}

void ItemAdaptor::SecondaryActivate(int, int) {
    clicked_(WM_MBUTTONUP);
}

void ItemAdaptor::ContextMenu(int, int) {
    clicked_(WM_RBUTTONUP);
}

// Turning the wheel over the icon reports nothing to the owner.
void ItemAdaptor::Scroll(int, const QString&) {}

} // namespace tray
