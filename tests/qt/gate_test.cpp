#include "tests/form/gate_table.h"
#include "tests/qt/qt_fixture.h"
#include "tray/qt/xembed_icon.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

namespace qt_test {
namespace {

// The loop as a waiting box runs it: for a while, or until the condition holds.
void runLoop(int ms, const std::function<bool()>& until = nullptr) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms && !(until && until()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
}

// The table over the Qt runtime: each event comes the way Qt brings it (the docked icon's click,
// a mouse release on a row, a drop, keys in the chooser, the real timers), then the loop runs.
class QtGate : public gate::Gate<QtFormTest> {
  protected:
    static constexpr int kLoopMs = 30, kBoundMs = 5000;

    void Raise(gate::Arrival a) override {
        switch (a) {
        case gate::Arrival::TrayExit:
            Tray(QSystemTrayIcon::Context, 517);
            break;
        case gate::Arrival::TrayPause:
            Tray(QSystemTrayIcon::Trigger, 514);
            break;
        case gate::Arrival::LeftClick:
            ClickRow(Qt::LeftButton);
            break;
        case gate::Arrival::RightClick:
            ClickRow(Qt::RightButton);
            break;
        case gate::Arrival::Drop:
            Drop(QStringLiteral("z"));
            break;
        case gate::Arrival::Choose: {
            // Another dictionary and back: a recorded box does not keep keys from the chooser as
            // a modal one does, and the drop goes to the dictionary the chooser names.
            bool down = combo().currentIndex() + 1 < combo().count();
            QTest::keyClick(&combo(), down ? Qt::Key_Down : Qt::Key_Up);
            QTest::keyClick(&combo(), down ? Qt::Key_Up : Qt::Key_Down);
            break;
        }
        case gate::Arrival::Enter:
            QTest::keyClick(combo().lineEdit() ? static_cast<QWidget*>(combo().lineEdit())
                                               : static_cast<QWidget*>(&combo()),
                            Qt::Key_Return);
            break;
        case gate::Arrival::OpenChooser:
            combo().showPopup();
            combo().hidePopup();
            break;
        case gate::Arrival::Ticks: {
            // Until a tick of each timer that is on has reached the form.
            bool on1 = rt->timer1.Enabled(), on2 = rt->timer2.Enabled();
            int ticks1 = rt->timer1.ticks, ticks2 = rt->timer2.ticks;
            runLoop(kBoundMs, [&] {
                return (!on1 || rt->timer1.ticks > ticks1) && (!on2 || rt->timer2.ticks > ticks2);
            });
            break;
        }
        }
        runLoop(kLoopMs);
    }

    void Open(gate::Opener o) override {
        auto asked = [this] { return !boxes.empty(); };
        switch (o) {
        case gate::Opener::DropQuestion:
            Drop(QStringLiteral("y"));
            break;
        case gate::Opener::ExitNotice:
            Tray(QSystemTrayIcon::Context, 517);
            break;
        case gate::Opener::LoadError:
            QTest::keyClick(&combo(), Qt::Key_Down); // a.dic, then b.dic
            break;
        case gate::Opener::StartupFailure:
            form->Form_Load();
            break;
        }
        runLoop(kBoundMs, asked);
    }

    std::size_t ShellCalls() override { return shell().calls.size(); }
    std::vector<tray::Icon> Icons() override { return shell().icons(); }

  private:
    // A click on the docked icon; once the icon has gone, the message the tray had posted.
    void Tray(QSystemTrayIcon::ActivationReason reason, int message) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* icon = qobject_cast<tray::XEmbedIcon*>(w); icon && icon->isEnabled()) {
                emit icon->activated(reason);
                return;
            }
        runtime::Form& me = rt->Me();
        QMetaObject::invokeMethod(
            qApp, [&me, message] { me.MouseMove(0, 0, static_cast<float>(message), 0); },
            Qt::QueuedConnection);
    }

    void ClickRow(Qt::MouseButton button) {
        QPoint at = list().model()->rowCount() > 0
                        ? list().visualRect(list().model()->index(0, 0)).center()
                        : QPoint(5, 5);
        QTest::mouseClick(list().viewport(), button, {}, at);
    }

    void Drop(const QString& text) {
        QMimeData data;
        data.setText(text);
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(list().viewport(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(list().viewport(), &drop);
    }
};

class QtGateTable : public QtGate, public testing::WithParamInterface<gate::Case> {};

TEST_P(QtGateTable, NothingRunsWhileABoxWaitsAndTheOpenerEndsAsAlone) {
    Run(GetParam());
}
INSTANTIATE_TEST_SUITE_P(Table, QtGateTable, testing::ValuesIn(gate::AllCases()), gate::Name);

TEST_F(QtGate, NoEventRunsAfterUnload) {
    RunAfterUnload();
}

} // namespace
} // namespace qt_test
