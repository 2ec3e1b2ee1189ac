/*
 * Checks the runtime's real message boxes by answering them as a user would and comparing the
 * returned value, caption, text and buttons. A box call blocks until it is answered, so the answer
 * is arranged first: a repeating timer, run by the box's own loop, finds the box, records what it
 * shows and presses the chosen key or button. Each box needs its own arrangement, made after the
 * form is loaded and before the call that opens the box.
 */
#include "tests/qt/qt_fixture.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace qt_test {
namespace {

enum class Answer { Escape, Close, ClickCancel, ClickOk, Enter };

struct BoxCase {
    const char* name;
    // The set of buttons in the low four bits, combined with an optional icon flag.
    int buttons;
    Answer answer;
    int result;
};

inline void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class Boxes : public QtFormTest, public testing::WithParamInterface<BoxCase> {
  protected:
    // An earlier test's unloaded form asked the application to quit, which keeps every later
    // loop from running until the application's own loop has run once.
    Boxes() {
        // The zero timer fires as soon as the loop below starts and ends it again; without it
        // exec() would not return.
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }

    // Answers the runtime's box once it is up; a box that never comes is a failure, and one
    // still open after the bound is closed, so that the test ends.
    void answerWhenShown(Answer answer) {
        // Owned by the window, so a timer that never finds its box goes away with it. The window
        // exists only once the form has been made.
        auto* poll = new QTimer(&window());
        waited.start();
        // Captures by value, since this runs after the enclosing method has returned and its
        // locals are gone.
        QObject::connect(poll, &QTimer::timeout, poll, [=, this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                // After 5000 ms every visible message box is closed, including one that is not the
                // active modal widget, so the blocked call can return.
                if (waited.elapsed() > kBound) {
                    for (QWidget* w : QApplication::topLevelWidgets())
                        if (auto* open = qobject_cast<QMessageBox*>(w); open && open->isVisible())
                            open->done(QMessageBox::Abort);
                    timedOut = true;
                }
                return;
            }
            // Stopped before the answer is given, so one arrangement answers one box and a later
            // box needs another.
            poll->stop();
            // A test may answer two boxes, and the captions of the first must not remain in the
            // list.
            seen.buttons.clear();
            for (QAbstractButton* b : box->buttons())
                seen.buttons.push_back(b->text());
            seen.text = box->text();
            seen.title = box->windowTitle();
            switch (answer) {
            case Answer::Escape:
                QTest::keyClick(box, Qt::Key_Escape);
                break;
            case Answer::Close:
                box->close();
                break;
            case Answer::ClickCancel:
                QTest::mouseClick(box->button(QMessageBox::Cancel), Qt::LeftButton);
                break;
            case Answer::ClickOk:
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                break;
            case Answer::Enter:
                QTest::keyClick(box, Qt::Key_Return);
                break;
            }
            // Deletion waits for the event loop because this code runs inside the timer's own
            // signal.
            poll->deleteLater();
        });
        poll->start(10);
    }

    static constexpr int kBound = 5000;
    QElapsedTimer waited;
    bool timedOut = false;
    struct {
        QStringList buttons;
        QString text, title;
    } seen;
};

TEST_P(Boxes, AnswerAsPressed) {
    const BoxCase& c = GetParam();
    dic("a.dic", "x\r\n");
    // Must come before load(), which builds the runtime and decides there whether boxes are
    // recorded or shown.
    realBoxes = true;
    load();
    answerWhenShown(c.answer);
    int result = rt->MsgBox(u"『z』 を辞書に追加しますか？", c.buttons, u"顔文字もこりえ");
    // Checked first, because after a timeout the result comes from the forced close and `seen` was
    // not filled.
    ASSERT_FALSE(timedOut);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(seen.text, QStringLiteral("『z』 を辞書に追加しますか？"));
    EXPECT_EQ(seen.title, QStringLiteral("顔文字もこりえ"));
    QStringList expected{QStringLiteral("OK")};
    // The mask removes the icon flag: vbOKCancel | vbQuestion is 1 | 32 = 33, and 33 & 15 = 1, so
    // a cancel button is expected.
    if ((c.buttons & 0x0F) == runtime::vbOKCancel)
        expected << QStringLiteral("キャンセル");
    // Both lists are sorted because the order of buttons in a box depends on the platform's style.
    seen.buttons.sort();
    expected.sort();
    EXPECT_EQ(seen.buttons, expected);
}

using runtime::vbCancel, runtime::vbOK, runtime::vbOKCancel, runtime::vbOKOnly;
constexpr int kQuestion = runtime::vbQuestion;

INSTANTIATE_TEST_SUITE_P(
    Table, Boxes,
    testing::Values(BoxCase{"CancelByEscape", vbOKCancel | kQuestion, Answer::Escape, vbCancel},
                    BoxCase{"CancelByClosing", vbOKCancel | kQuestion, Answer::Close, vbCancel},
                    BoxCase{"CancelClicked", vbOKCancel | kQuestion, Answer::ClickCancel, vbCancel},
                    BoxCase{"OkClicked", vbOKCancel | kQuestion, Answer::ClickOk, vbOK},
                    BoxCase{"OkByEnter", vbOKCancel | kQuestion, Answer::Enter, vbOK},
                    // A box with OK alone has nothing else to answer.
                    BoxCase{"OkOnlyEscape", vbOKOnly | runtime::vbExclamation, Answer::Escape,
                            vbOK},
                    BoxCase{"OkOnlyClosing", vbOKOnly, Answer::Close, vbOK}),
    [](const auto& info) { return info.param.name; });

// A drop answered with Escape in the runtime's own box adds nothing to the file or the list.
TEST_F(Boxes, ADropDeclinedWithEscapeAddsNothing) {
    dic("a.dic", "x\r\n");
    realBoxes = true;
    load();
    enter("shown");
    answerWhenShown(Answer::Escape);
    form->List1_OLEDragDrop({true, u"a\nb"});
    ASSERT_FALSE(timedOut);
    EXPECT_EQ(ReadBytes(folder() / "a.dic"), "x\r\n");
    EXPECT_EQ(form->List1.ListCount(), 1);
    // The first timer stopped after its one answer, so the same drop is arranged again, now
    // accepted.
    answerWhenShown(Answer::ClickOk);
    form->List1_OLEDragDrop({true, u"a\nb"});
    ASSERT_FALSE(timedOut);
    // The line break in the dropped text separates two entries, each stored with CR LF, so the
    // list grows from 1 to 3.
    EXPECT_EQ(ReadBytes(folder() / "a.dic"), "x\r\na\r\nb\r\n");
    EXPECT_EQ(form->List1.ListCount(), 3);
}

} // namespace
} // namespace qt_test
