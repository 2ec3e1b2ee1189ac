#include "tests/qt/qt_fixture.h"
#include "tests/qt/sni_host.h"
#include "tray/qt/status_notifier_item.h"
#include "tray/qt/xembed_icon.h"

#include <QApplication>
#include <QTest>

namespace qt_test {
namespace {

const QString kRunning = QStringLiteral("顔文字もこりえ動作中");
const QString kPaused = QStringLiteral("顔文字もこりえ一時停止中");

int connections = 0;

class OverStatusNotifierItem : public QtFormTest {
  protected:
    explicit OverStatusNotifierItem(bool watcher = true)
        : hasWatcher(watcher),
          host(bus.address(), QStringLiteral("host-%1").arg(++connections), watcher),
          programBus(QDBusConnection::connectToBus(bus.address(),
                                                   QStringLiteral("program-%1").arg(connections))),
          ownTray(std::make_unique<tray::NotificationArea>(programBus)), tray(*ownTray) {}
    void SetUp() override { ASSERT_TRUE(programBus.isConnected()) << "no dbus-daemon to start"; }
    void TearDown() override {
        form.reset();
        rt.reset();
        QDBusConnection::disconnectFromBus(programBus.name());
    }

    // The program does not wait for the watcher; the test waits until the watcher has the
    // start-up's item, where there is a watcher to have it.
    app::Form1& loadOnBus() {
        load(std::move(ownTray));
        if (hasWatcher)
            host.Until([&] { return !host.Registrations().isEmpty(); });
        return *form;
    }
    // The icons in the XEmbed tray, which stand in while no watcher shows the item.
    static int Docked() {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            n += qobject_cast<tray::XEmbedIcon*>(w) != nullptr;
        return n;
    }
    // The docked icon, clicked as the XEmbed tray reports a click.
    static void ClickDocked(QSystemTrayIcon::ActivationReason reason) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* icon = qobject_cast<tray::XEmbedIcon*>(w))
                emit icon->activated(reason);
    }
    QString item(int n) const {
        return QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
            .arg(QCoreApplication::applicationPid())
            .arg(n);
    }

    bool hasWatcher;
    PrivateBus bus;
    Host host;
    QDBusConnection programBus;
    std::unique_ptr<tray::NotificationArea> ownTray; // the runtime's once the form is made
    tray::NotificationArea& tray;
};

TEST_F(OverStatusNotifierItem, TheHostReadsTheRunningPairAndAMenuWithNothingToShow) {
    dic("a.dic", "");
    loadOnBus();
    ASSERT_EQ(host.Registrations(), QStringList{item(1)});
    QVariantMap p = host.ItemProperties(item(1));
    EXPECT_EQ(p.value("Status").toString(), "Active");
    EXPECT_FALSE(p.value("Id").toString().isEmpty());
    ASSERT_TRUE(p.contains("ItemIsMenu"));
    EXPECT_FALSE(p.value("ItemIsMenu").toBool());
    EXPECT_EQ(p.value("Menu").value<QDBusObjectPath>().path(), "/MenuBar");
    EXPECT_EQ(TipTitle(p.value("ToolTip")), kRunning);
    std::vector<Picture> pictures = Pictures(p.value("IconPixmap"));
    ASSERT_EQ(pictures.size(), 1u);
    ASSERT_EQ(pictures[0].width, 32);
    ASSERT_EQ(pictures[0].height, 32);
    EXPECT_EQ(pictures[0].At(24, 0), qRgb(0, 0, 0));
    EXPECT_EQ(pictures[0].At(25, 0), qRgb(255, 0, 0));

    // An entry, or Xfce's panel shows its own menu; hidden, or hosts show ours.
    auto entries = MenuEntries(host.Menu(item(1), "GetLayout", {0, -1, QStringList()}));
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_FALSE(entries[0].second);
}

TEST_F(OverStatusNotifierItem, PausingAndResumingGiveTheHostNewItemsWithTheOtherPair) {
    dic("a.dic", "");
    loadOnBus();
    host.Call(item(1), "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate", {10, 10});
    EXPECT_EQ(state(), "paused");
    ASSERT_TRUE(host.Until([&] { return host.Registrations().size() == 2; }));
    ASSERT_EQ(host.Registrations(), (QStringList{item(1), item(2)}));
    EXPECT_FALSE(host.Owned(item(1))); // how hosts learn that the old icon has gone
    QVariantMap p = host.ItemProperties(item(2));
    EXPECT_EQ(TipTitle(p.value("ToolTip")), kPaused);
    std::vector<Picture> paused = Pictures(p.value("IconPixmap"));
    ASSERT_EQ(paused.size(), 1u);
    EXPECT_EQ(paused[0].At(0, 0), qRgb(255, 255, 0));
    EXPECT_EQ(paused[0].At(31, 15), qRgb(255, 0, 0));

    host.Call(item(2), "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate", {10, 10});
    EXPECT_EQ(state(), "waiting");
    EXPECT_EQ(host.ItemNames(), QStringList{item(3)});
    EXPECT_EQ(TipTitle(host.ItemProperties(item(3)).value("ToolTip")), kRunning);
}

struct HostCall {
    const char* what;
    const char* path;
    const char* interface;
    const char* method;
    QVariantList args;
    const char* then; // the palette's state afterwards, or "ended"
};

inline void PrintTo(const HostCall& c, std::ostream* os) {
    *os << c.what;
}

class HostCalls : public OverStatusNotifierItem, public testing::WithParamInterface<HostCall> {};

// What hosts send for each button: Activate for a left release (every host), ContextMenu for a
// right click (KDE without a menu), AboutToShow of the menu's root for a right click (KDE with
// a menu; Xfce's panel, grouped), SecondaryActivate for the middle button.
TEST_P(HostCalls, BecomeTheirMouseMessages) {
    const HostCall& c = GetParam();
    dic("a.dic", "");
    loadOnBus();
    QDBusMessage reply = host.Call(item(1), c.path, c.interface, c.method, c.args);
    EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    if (std::string(c.then) == "ended") {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].prompt, u"終了します");
        EXPECT_TRUE(form->Unloaded());
        EXPECT_TRUE(host.ItemNames().isEmpty());
    } else {
        EXPECT_TRUE(boxes.empty());
        EXPECT_EQ(state(), c.then);
    }
}

const char* const kItem = "/StatusNotifierItem";
const char* const kSni = "org.kde.StatusNotifierItem";
const char* const kMenu = "/MenuBar";
const char* const kDbusMenu = "com.canonical.dbusmenu";

INSTANTIATE_TEST_SUITE_P(
    Hosts, HostCalls,
    testing::Values(
        HostCall{"Activate", kItem, kSni, "Activate", {5, 5}, "paused"},
        HostCall{"ContextMenu", kItem, kSni, "ContextMenu", {5, 5}, "ended"},
        HostCall{"AboutToShowOfTheRoot", kMenu, kDbusMenu, "AboutToShow", {0}, "ended"},
        HostCall{"AboutToShowGroupWithTheRoot",
                 kMenu,
                 kDbusMenu,
                 "AboutToShowGroup",
                 {QVariant::fromValue(QList<int>{0})},
                 "ended"},
        HostCall{"SecondaryActivate", kItem, kSni, "SecondaryActivate", {5, 5}, "waiting"},
        HostCall{"Scroll", kItem, kSni, "Scroll", {120, QStringLiteral("vertical")}, "waiting"},
        HostCall{"AboutToShowOfTheEntry", kMenu, kDbusMenu, "AboutToShow", {1}, "waiting"},
        HostCall{"OpenedEvent",
                 kMenu,
                 kDbusMenu,
                 "Event",
                 {0, QStringLiteral("opened"), QVariant::fromValue(QDBusVariant(0)), 0u},
                 "waiting"}),
    [](const auto& info) { return std::string(info.param.what); });

// Xfce's panel opens the item's menu on a right click, an empty popup over the hidden entry:
// the entry goes, which closes it, and comes back once the host has read the menu without it.
TEST_F(OverStatusNotifierItem, TheRightClickMenuClosesAndComesBack) {
    std::vector<std::uint32_t> messages;
    tray.RegisterWindow(
        7, [&](tray::UINT, std::uint32_t, std::uint32_t lParam) { messages.push_back(lParam); });
    tray::NOTIFYICONDATA add = tray::AddRecord(7, 0, u"tip");
    ASSERT_EQ(tray.Shell_NotifyIconA(tray::NIM_ADD, &add), 1);
    host.ListenToMenu(item(1));

    QDBusMessage opened =
        host.Menu(item(1), "AboutToShowGroup", {QVariant::fromValue(QList<int>{0})});
    ASSERT_EQ(opened.signature(), "aiai");
    EXPECT_EQ(qdbus_cast<QList<int>>(opened.arguments()[0]), QList<int>{0}); // to be read again
    EXPECT_EQ(messages, std::vector<std::uint32_t>{517});
    ASSERT_TRUE(host.Until([&] { return host.layoutUpdates.size() == 1; }));
    EXPECT_TRUE(MenuEntries(host.Menu(item(1), "GetLayout", {0, -1, QStringList()})).empty());
    ASSERT_TRUE(host.Until([&] { return host.layoutUpdates.size() == 2; }));
    EXPECT_LT(host.layoutUpdates[0], host.layoutUpdates[1]);
    EXPECT_EQ(MenuEntries(host.Menu(item(1), "GetLayout", {0, -1, QStringList()})).size(), 1u);

    // The next right click is told like the first.
    host.Menu(item(1), "AboutToShow", {0});
    EXPECT_EQ(messages, (std::vector<std::uint32_t>{517, 517}));
}

TEST_F(OverStatusNotifierItem, APanelThatStartsAgainHearsOfTheItemAgain) {
    tray::NOTIFYICONDATA add = tray::AddRecord(7, 0, u"tip");
    ASSERT_EQ(tray.Shell_NotifyIconA(tray::NIM_ADD, &add), 1);
    ASSERT_TRUE(host.Until([&] { return host.Registrations().size() == 1; }));
    host.StopWatcher();
    host.StartWatcher();
    EXPECT_TRUE(host.Until([&] { return host.Registrations().size() == 2; }));
    EXPECT_EQ(host.Registrations(), (QStringList{item(1), item(1)}));
}

// Both answers can be in before either is read. An item its owner drops on the first one must
// not be reached by the second.
TEST_F(OverStatusNotifierItem, AnItemDroppedOnItsAnswerHearsNoMore) {
    QPixmap picture(16, 16);
    picture.fill(Qt::red);
    auto sni = std::make_unique<tray::StatusNotifierItem>(programBus, item(1), QIcon(picture),
                                                          QStringLiteral("tip"), [](tray::UINT) {});
    ASSERT_TRUE(sni->Export());
    int answers = 0;
    sni->Register([&](bool) {
        ++answers;
        sni.reset();
    });
    // The watcher answers in its own thread; a call of ours behind the pair comes back only after
    // both answers have been received.
    QDBusMessage behind = QDBusMessage::createMethodCall(
        tray::kWatcherService, QStringLiteral("/StatusNotifierWatcher"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    behind << tray::kWatcherService << QStringLiteral("ProtocolVersion");
    ASSERT_EQ(programBus.call(behind, QDBus::Block).type(), QDBusMessage::ReplyMessage);
    ASSERT_TRUE(host.Until([&] { return answers == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(host.Owned(item(1)));
}

class WithoutAHost : public OverStatusNotifierItem {
  protected:
    WithoutAHost() : OverStatusNotifierItem(false) {}
};

TEST_F(WithoutAHost, TheIconIsShownOtherwiseAndNothingIsOnTheBus) {
    dic("a.dic", "");
    loadOnBus();
    EXPECT_EQ(shell().icons().size(), 1u);
    EXPECT_TRUE(host.ItemNames().isEmpty());
}

// The tray reports a double click as a release and then the double click itself.
TEST_F(WithoutAHost, ADoubleClickTogglesOnceForEachLeftRelease) {
    dic("a.dic", "");
    loadOnBus();
    ASSERT_EQ(Docked(), 1);
    ClickDocked(QSystemTrayIcon::Trigger);
    ClickDocked(QSystemTrayIcon::DoubleClick);
    QCoreApplication::processEvents();
    EXPECT_EQ(state(), "paused");
    ClickDocked(QSystemTrayIcon::Trigger);
    ClickDocked(QSystemTrayIcon::MiddleClick);
    QCoreApplication::processEvents();
    EXPECT_EQ(state(), "waiting");
}

TEST_F(WithoutAHost, TheShellPostsClicksToTheFormAsTheirMessageNumbers) {
    dic("a.dic", "");
    loadOnBus();
    ClickDocked(QSystemTrayIcon::Trigger);
    EXPECT_EQ(state(), "waiting"); // posted, not yet delivered
    QCoreApplication::processEvents();
    EXPECT_EQ(state(), "paused");
    ClickDocked(QSystemTrayIcon::Context);
    QCoreApplication::processEvents();
    EXPECT_TRUE(form->Unloaded());
}

// A watcher that takes the registration and never answers: start-up does not wait for it, and
// once the short bound has passed the icon is in the XEmbed tray, its clicks reach the form, and
// the item's name is gone so that a late answer shows no second icon.
class SilentWatcher : public OverStatusNotifierItem {
  protected:
    void SetUp() override {
        OverStatusNotifierItem::SetUp();
        host.SilenceWatcher();
    }
};

TEST_F(SilentWatcher, TheIconGoesToTheXEmbedTrayWithoutWaiting) {
    dic("a.dic", "");
    load(std::move(ownTray));
    // Load has returned with the question open: nothing has been decided yet.
    EXPECT_EQ(Docked(), 0);
    EXPECT_TRUE(host.Owned(item(1)));
    ASSERT_TRUE(host.Until([&] { return Docked() == 1; })) << "no icon while the watcher is silent";
    EXPECT_EQ(host.Registrations(), QStringList{item(1)}); // asked, never answered
    EXPECT_TRUE(host.Until([&] { return !host.Owned(item(1)); }));
    EXPECT_EQ(shell().icons().size(), 1u);

    QWidget* docked = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<tray::XEmbedIcon*>(w))
            docked = w;
    ASSERT_NE(docked, nullptr);
    QTest::mouseClick(docked, Qt::LeftButton);
    EXPECT_TRUE(host.Until([&] { return state() == "paused"; }));
    // The paused icon is offered to the watcher in its turn, which keeps silent again.
    EXPECT_TRUE(host.Until([&] { return Docked() == 1; }));
}

struct WatcherCase {
    const char* name;
    int togglesBefore;    // left clicks on the item before the watcher goes
    int togglesWhileGone; // left clicks on the docked icon while it is gone
    const char* state;    // the palette's state when the watcher comes back
};

void PrintTo(const WatcherCase& c, std::ostream* os) {
    *os << c.name;
}

class WatcherComesBack : public OverStatusNotifierItem,
                         public testing::WithParamInterface<WatcherCase> {};

// The panel quits and starts again (Xfce's `xfce4-panel -q`, then the panel): in every state,
// and after toggles while it was away, the icon is docked meanwhile, the new watcher gets the
// current item, the docked icon goes, one item is on the bus, and its clicks work.
TEST_P(WatcherComesBack, AndShowsTheCurrentIcon) {
    const WatcherCase& c = GetParam();
    dic("a.dic", "");
    loadOnBus();
    for (int i = 0; i < c.togglesBefore; ++i) {
        int n = host.Registrations().size();
        host.Call(host.Registrations().last(), "/StatusNotifierItem", "org.kde.StatusNotifierItem",
                  "Activate", {5, 5});
        ASSERT_TRUE(host.Until([&] { return host.Registrations().size() == n + 1; }));
    }
    EXPECT_EQ(Docked(), 0);

    host.StopWatcher();
    ASSERT_TRUE(host.Until([&] { return Docked() == 1; })) << "no icon while the watcher is away";
    for (int i = 0; i < c.togglesWhileGone; ++i) {
        ClickDocked(QSystemTrayIcon::Trigger);
        QCoreApplication::processEvents();
        ASSERT_EQ(Docked(), 1);
    }
    EXPECT_EQ(state(), c.state);

    int before = host.Registrations().size();
    host.StartWatcher();
    ASSERT_TRUE(host.Until([&] { return host.Registrations().size() == before + 1; }));
    QString current = host.Registrations().last();
    EXPECT_TRUE(host.Until([&] { return Docked() == 0; }));
    EXPECT_EQ(host.ItemNames(), QStringList{current});
    QString tip = std::string(c.state) == "paused" ? kPaused : kRunning;
    EXPECT_EQ(TipTitle(host.ItemProperties(current).value("ToolTip")), tip);

    host.Call(current, "/StatusNotifierItem", "org.kde.StatusNotifierItem", "Activate", {5, 5});
    EXPECT_EQ(state(), std::string(c.state) == "paused" ? "waiting" : "paused");
}

INSTANTIATE_TEST_SUITE_P(
    States, WatcherComesBack,
    testing::Values(WatcherCase{"Running", 0, 0, "waiting"}, WatcherCase{"Paused", 1, 0, "paused"},
                    WatcherCase{"AfterTwoToggles", 2, 0, "waiting"},
                    WatcherCase{"ToggledWhileGone", 0, 1, "paused"},
                    WatcherCase{"PausedThenResumedWhileGone", 1, 1, "waiting"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace qt_test
