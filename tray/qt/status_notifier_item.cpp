#include "tray/qt/status_notifier_item.h"

#include "tray/qt/item_menu.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>

namespace tray {

const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

namespace {

const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");
const QString kItemPath = QStringLiteral("/StatusNotifierItem");
const QString kMenuPath = QStringLiteral("/MenuBar");
// The longest a watcher may take to answer before the icon goes to the XEmbed tray instead;
// nothing waits for it meanwhile.
constexpr int kWatcherBoundMs = 1000;
// The size drawn when the icon has none of its own.
constexpr int kPictureSize = 32;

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

StatusNotifierItem::StatusNotifierItem(const QDBusConnection& bus, const QString& service,
                                       const QIcon& icon, const QString& tip,
                                       const Clicked& clicked)
    : bus_(bus), service_(service) {
    sni::RegisterTypes();
    new ItemAdaptor(&item_, icon, tip, clicked);
    new ItemMenu(&menu_, [clicked] { clicked(WM_RBUTTONUP); });
}

StatusNotifierItem::~StatusNotifierItem() {
    if (exportsMenu_)
        bus_.unregisterObject(kMenuPath);
    if (exportsItem_)
        bus_.unregisterObject(kItemPath);
    if (ownsName_)
        bus_.unregisterService(service_);
}

bool StatusNotifierItem::Export() {
    ownsName_ = bus_.registerService(service_);
    exportsItem_ =
        ownsName_ && bus_.registerObject(kItemPath, &item_, QDBusConnection::ExportAdaptors);
    exportsMenu_ =
        exportsItem_ && bus_.registerObject(kMenuPath, &menu_, QDBusConnection::ExportAdaptors);
    return exportsMenu_;
}

void StatusNotifierItem::Register(Registered registered) {
    // Both asked at once; the answer is the pair's, and the first failure decides.
    QDBusMessage host = QDBusMessage::createMethodCall(
        kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    host << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    QDBusMessage item =
        QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService,
                                       QStringLiteral("RegisterStatusNotifierItem"));
    item << service_;
    asking_ = std::make_unique<QObject>();
    auto* hostCall =
        new QDBusPendingCallWatcher(bus_.asyncCall(host, kWatcherBoundMs), asking_.get());
    auto* itemCall =
        new QDBusPendingCallWatcher(bus_.asyncCall(item, kWatcherBoundMs), asking_.get());
    auto answered = [this, hostCall, itemCall, registered = std::move(registered)] {
        bool failed = (hostCall->isFinished() && hostCall->isError()) ||
                      (itemCall->isFinished() && itemCall->isError());
        if (!failed && !(hostCall->isFinished() && itemCall->isFinished()))
            return;
        QDBusMessage h = hostCall->reply();
        bool shown = !failed && !h.arguments().isEmpty() &&
                     h.arguments().first().value<QDBusVariant>().variant().toBool();
        // Both answers can be waiting to be read, and the call may drop this item: the other
        // must find nothing to run. The answer is given once.
        hostCall->disconnect();
        itemCall->disconnect();
        asking_.release()->deleteLater();
        registered(shown);
    };
    connect(hostCall, &QDBusPendingCallWatcher::finished, asking_.get(), answered);
    connect(itemCall, &QDBusPendingCallWatcher::finished, asking_.get(), answered);
}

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

void ItemAdaptor::Scroll(int, const QString&) {}

} // namespace tray
