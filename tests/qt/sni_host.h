#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDeadlineTimer>
#include <QMutex>
#include <QProcess>
#include <QRgb>
#include <QThread>

#include <cstdint>
#include <utility>
#include <vector>

namespace qt_test {

// The tray over StatusNotifierItem: a session bus of the test's own, with a watcher on it that
// answers from a thread of its own, as a panel's does, and the test acting as the host.

// dbus-daemon started for the test and stopped by its pid.
class PrivateBus {
  public:
    PrivateBus() {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"),
                       QStringLiteral("--print-address")});
        if (!daemon_.waitForStarted(5000))
            return;
        while (!daemon_.canReadLine() && daemon_.waitForReadyRead(5000)) {
        }
        address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
    }
    ~PrivateBus() {
        daemon_.terminate();
        daemon_.waitForFinished(5000);
    }
    const QString& address() const { return address_; }

  private:
    QProcess daemon_;
    QString address_;
};

// The watcher's object, which D-Bus tells of the call it is in (for a reply given later).
class WatcherObject : public QObject, public QDBusContext {
    Q_OBJECT
};

// A silent watcher takes RegisterStatusNotifierItem and never answers it, as a hung panel does.
class WatcherAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ Registrations)
    Q_PROPERTY(int ProtocolVersion READ ProtocolVersion)
  public:
    explicit WatcherAdaptor(WatcherObject* object) : QDBusAbstractAdaptor(object) {}
    bool IsStatusNotifierHostRegistered() const { return true; }
    int ProtocolVersion() const { return 0; }
    QStringList Registrations() const {
        QMutexLocker lock(&mutex_);
        return registrations_;
    }

    void SetSilent(bool silent) {
        QMutexLocker lock(&mutex_);
        silent_ = silent;
    }

  public slots:
    void RegisterStatusNotifierItem(const QString& service) {
        QMutexLocker lock(&mutex_);
        registrations_.append(service);
        if (silent_)
            static_cast<WatcherObject*>(parent())->setDelayedReply(true); // and none is sent
    }
    void RegisterStatusNotifierHost(const QString&) {}

  private:
    mutable QMutex mutex_;
    QStringList registrations_;
    bool silent_ = false;
};

// The host's side of the bus: the watcher, and calls on the items as a panel makes them.
class Host : public QObject {
    Q_OBJECT
  public:
    Host(const QString& address, const QString& name, bool watcher)
        : bus_(QDBusConnection::connectToBus(address, name)) {
        if (!watcher)
            return;
        watcherObject_ = new WatcherObject;
        adaptor_ = new WatcherAdaptor(watcherObject_);
        watcherObject_->moveToThread(&thread_);
        thread_.start();
        bus_.registerObject(QStringLiteral("/StatusNotifierWatcher"), watcherObject_,
                            QDBusConnection::ExportAdaptors);
        StartWatcher();
    }
    ~Host() override {
        QDBusConnection::disconnectFromBus(bus_.name());
        if (watcherObject_) // in its own thread, where its adaptor relays its signals
            QMetaObject::invokeMethod(
                watcherObject_, [o = watcherObject_] { delete o; }, Qt::BlockingQueuedConnection);
        thread_.quit();
        thread_.wait();
    }

    void StartWatcher() { bus_.registerService(QStringLiteral("org.kde.StatusNotifierWatcher")); }
    void StopWatcher() { bus_.unregisterService(QStringLiteral("org.kde.StatusNotifierWatcher")); }
    QStringList Registrations() const { return adaptor_->Registrations(); }
    void SilenceWatcher() { adaptor_->SetSilent(true); }
    bool Owned(const QString& service) const {
        return bus_.interface()->isServiceRegistered(service);
    }
    QStringList ItemNames() const {
        return bus_.interface()->registeredServiceNames().value().filter(
            QStringLiteral("org.kde.StatusNotifierItem-"));
    }

    // Runs the program's events until the answer arrives, as the panel would wait for it.
    QDBusMessage Call(const QString& service, const QString& path, const QString& interface,
                      const QString& method, const QVariantList& args = {}) {
        QDBusMessage m = QDBusMessage::createMethodCall(service, path, interface, method);
        m.setArguments(args);
        QDBusPendingCall pending = bus_.asyncCall(m, 5000);
        while (!pending.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::processEvents();
        return pending.reply();
    }
    QVariantMap ItemProperties(const QString& service) {
        QDBusMessage r =
            Call(service, QStringLiteral("/StatusNotifierItem"),
                 QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("GetAll"),
                 {QStringLiteral("org.kde.StatusNotifierItem")});
        return r.arguments().isEmpty() ? QVariantMap() : qdbus_cast<QVariantMap>(r.arguments()[0]);
    }
    QDBusMessage Menu(const QString& service, const QString& method, const QVariantList& args) {
        return Call(service, QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"),
                    method, args);
    }

    // LayoutUpdated signals of one item's menu, as revisions.
    void ListenToMenu(const QString& service) {
        bus_.connect(service, QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"),
                     QStringLiteral("LayoutUpdated"), this, SLOT(LayoutUpdated(uint, int)));
    }
    std::vector<uint> layoutUpdates;

    // Until the condition holds, or five seconds have passed.
    template <typename F> bool Until(F condition) {
        QDeadlineTimer deadline(5000);
        while (!condition() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return condition();
    }

  public slots:
    void LayoutUpdated(uint revision, int) { layoutUpdates.push_back(revision); }

  private:
    QDBusConnection bus_;
    QThread thread_;
    WatcherObject* watcherObject_ = nullptr;
    WatcherAdaptor* adaptor_ = nullptr;
};

struct Picture {
    int width = 0, height = 0;
    QByteArray argb;
    QRgb At(int x, int y) const {
        auto p = reinterpret_cast<const std::uint8_t*>(argb.constData()) + 4 * (y * width + x);
        return qRgba(p[1], p[2], p[3], p[0]);
    }
};

// IconPixmap read by its D-Bus signature, as a host does.
inline std::vector<Picture> Pictures(const QVariant& value) {
    std::vector<Picture> pictures;
    const QDBusArgument arg = value.value<QDBusArgument>();
    EXPECT_EQ(arg.currentSignature(), QStringLiteral("a(iiay)"));
    arg.beginArray();
    while (!arg.atEnd()) {
        Picture p;
        arg.beginStructure();
        arg >> p.width >> p.height >> p.argb;
        arg.endStructure();
        pictures.push_back(p);
    }
    arg.endArray();
    return pictures;
}

inline QString TipTitle(const QVariant& value) {
    const QDBusArgument arg = value.value<QDBusArgument>();
    EXPECT_EQ(arg.currentSignature(), QStringLiteral("(sa(iiay)ss)"));
    QString iconName, title, text;
    arg.beginStructure();
    arg >> iconName;
    arg.beginArray();
    while (!arg.atEnd()) {
        int w, h;
        QByteArray bytes;
        arg.beginStructure();
        arg >> w >> h >> bytes;
        arg.endStructure();
    }
    arg.endArray();
    arg >> title >> text;
    arg.endStructure();
    return title;
}

// The menu's root as GetLayout gives it: its children's ids and whether each is visible.
inline std::vector<std::pair<int, bool>> MenuEntries(const QDBusMessage& reply) {
    std::vector<std::pair<int, bool>> entries;
    EXPECT_EQ(reply.signature(), QStringLiteral("u(ia{sv}av)"))
        << reply.errorMessage().toStdString();
    if (reply.arguments().size() != 2)
        return entries;
    const QDBusArgument arg = reply.arguments()[1].value<QDBusArgument>();
    int id;
    QVariantMap properties;
    arg.beginStructure();
    arg >> id >> properties;
    EXPECT_EQ(id, 0);
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant child;
        arg >> child;
        const QDBusArgument c = child.variant().value<QDBusArgument>();
        int childId;
        QVariantMap childProperties;
        c.beginStructure();
        c >> childId >> childProperties;
        c.endStructure();
        entries.emplace_back(childId,
                             childProperties.value(QStringLiteral("visible"), true).toBool());
    }
    arg.endArray();
    arg.endStructure();
    return entries;
}

} // namespace qt_test
