#include "tests/qt/qt_fixture.h"

#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <memory>

namespace qt_test {
namespace {

TEST_F(QtFormTest, ARealMouseReleaseOnTheListIsTheClickEvent) {
    dic("a.dic", "x\r\ny\r\n");
    load();
    enter("shown");
    QRect row = list().visualRect(list().model()->index(1, 0));
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(desktop.clipboard, u"y");
    EXPECT_EQ(state(), "dismissed");
}

// Enter loads a typed name the folder holds, as choosing it would; it never adds the text to
// the chooser's list.
TEST_F(QtFormTest, ArrowKeysAndEnterOnADictionaryChooseButTypingDoesNot) {
    dic("a.dic", "a1\r\n");
    dic("b.dic", "b1\r\n");
    load();
    enter("shown");
    EXPECT_EQ(combo().currentText(), "a.dic"); // start-up's text loaded a.dic, chose nothing
    QTest::keyClick(&combo(), Qt::Key_Down);
    EXPECT_EQ(form->List1.List(0), u"b1");
    combo().lineEdit()->clear();
    QTest::keyClicks(combo().lineEdit(), "a.dic");
    EXPECT_EQ(form->List1.List(0), u"b1");
    QTest::keyClick(combo().lineEdit(), Qt::Key_Return);
    EXPECT_EQ(form->List1.ListCount(), 1);
    EXPECT_EQ(form->List1.List(0), u"a1");
    EXPECT_EQ(combo().currentIndex(), 0);
    combo().lineEdit()->clear();
    QTest::keyClicks(combo().lineEdit(), "zz");
    QTest::keyClick(combo().lineEdit(), Qt::Key_Enter);
    EXPECT_EQ(form->List1.List(0), u"a1");
    EXPECT_EQ(combo().count(), 2);
    EXPECT_EQ(combo().currentText(), "zz");
    EXPECT_TRUE(boxes.empty());
}

// The list opens on the folder as it is then, with the typed text kept.
TEST_F(QtFormTest, TheChooserOpensOnTheFolderAsItIsNow) {
    dic("a.dic", "a1\r\n");
    load();
    enter("shown");
    dic("b.dic", "b1\r\n");
    combo().lineEdit()->setText("typed");
    combo().showPopup();
    EXPECT_EQ(combo().count(), 2);
    EXPECT_EQ(combo().itemText(1), "b.dic");
    EXPECT_EQ(combo().currentText(), "typed");
    combo().hidePopup();
}

// The chooser's field is made when the palette is first shown, with the text start-up left.
TEST_F(QtFormTest, WithoutDictionariesTheChooserKeepsItsDesignTextAndStartUpNamesIt) {
    testing::internal::CaptureStderr();
    load();
    std::string cause = testing::internal::GetCapturedStderr();
    EXPECT_EQ(form->Combo1.Text(), u"Combo1");
    EXPECT_EQ(combo().lineEdit(), nullptr);
    enter("shown");
    ASSERT_NE(combo().lineEdit(), nullptr);
    EXPECT_EQ(combo().currentText(), "Combo1");
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_NE(cause.find("「Combo1」"), std::string::npos) << cause;
}

// The chooser and the list stand where Form1 placed them, inside the palette's client area.
TEST_F(QtFormTest, TheControlsStandWhereStartUpPlacedThem) {
    dic("a.dic", "x\r\n");
    load();
    EXPECT_EQ(window().geometry(), QRect(1147, 18, 133, 758));
    EXPECT_EQ(combo().geometry(), QRect(0, 0, 133, combo().sizeHint().height()));
    EXPECT_EQ(list().geometry(), QRect(0, combo().height(), 133, 758 - combo().height()));
    EXPECT_EQ(window().windowTitle(), QStringLiteral("顔文字もこりえ"));
    EXPECT_TRUE(window().testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(window().windowFlags().testFlag(Qt::X11BypassWindowManagerHint));
    // The field, made at the first showing, keeps the height the list was placed below.
    enter("shown");
    ASSERT_NE(combo().lineEdit(), nullptr);
    EXPECT_EQ(combo().height(), combo().sizeHint().height());
    EXPECT_EQ(list().geometry().top(), combo().height());
}

// What a drag carries decides whether the list takes it: text only; a file, a page or a
// picture alone is refused, so that the source shows no drop. The palette itself takes drops
// for the list, for the moments when Qt places the window wrongly.
struct Carried {
    const char* name;
    std::vector<std::pair<QString, QByteArray>> formats;
    bool taken;
};

inline void PrintTo(const Carried& c, std::ostream* os) {
    *os << c.name;
}

class DragOver : public QtFormTest, public testing::WithParamInterface<Carried> {};

TEST_P(DragOver, OnlyTextIsTaken) {
    const Carried& c = GetParam();
    dic("a.dic", "x\r\n");
    load();
    enter("shown");
    QMimeData data;
    for (const auto& [format, bytes] : c.formats)
        data.setData(format, bytes);
    for (QWidget* target :
         {static_cast<QWidget*>(list().viewport()), static_cast<QWidget*>(&window())}) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
        enter.setAccepted(false);
        QCoreApplication::sendEvent(target, &enter);
        EXPECT_EQ(enter.isAccepted(), c.taken) << target->metaObject()->className();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, DragOver,
    testing::Values(Carried{"PlainText", {{"text/plain", "(^_^)"}}, true},
                    Carried{"Utf8Text", {{"text/plain;charset=utf-8", "(^_^)"}}, true},
                    Carried{
                        "TextBesideAPage", {{"text/html", "<b>x</b>"}, {"text/plain", "x"}}, true},
                    Carried{"FileOnly", {{"text/uri-list", "file:///tmp/a.txt\r\n"}}, false},
                    Carried{"PageOnly", {{"text/html", "<b>x</b>"}}, false},
                    Carried{"PictureOnly", {{"image/png", "\x89PNG"}}, false}),
    [](const auto& info) { return info.param.name; });

// A drop on the list is answered first and raises OLEDragDrop from the loop afterwards.
TEST_F(QtFormTest, ADropOfTextRaisesOLEDragDropAfterItIsAnswered) {
    dic("a.dic", "x\r\n");
    load();
    enter("shown");
    QMimeData data;
    data.setText(QStringLiteral("(^_^)v"));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(list().viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, {});
    drop.setAccepted(false);
    QCoreApplication::sendEvent(list().viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_TRUE(boxes.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(ReadBytes(folder() / "a.dic"), "x\r\n(^_^)v\r\n");
    EXPECT_EQ(form->List1.List(1), u"(^_^)v");
}

// A row shows a part of a huge entry; the entry itself stays whole, also when dragged out.
TEST_F(QtFormTest, AHugeRowIsShownInPartAndPastedWhole) {
    dic("a.dic", "x\r\n");
    load();
    enter("shown");
    std::u16string huge(2'000'000, u'a');
    form->List1.AddItem(huge);
    EXPECT_LT(list().model()->index(1, 0).data().toString().size(), 1100);
    EXPECT_EQ(form->List1.List(1), huge);
    form->List1.SetListIndex(1);
    EXPECT_EQ(form->List1.Text(), huge);
    std::unique_ptr<QMimeData> dragged(list().model()->mimeData({list().model()->index(1, 0)}));
    EXPECT_EQ(dragged->text().toStdU16String(), huge);
    EXPECT_EQ(list().model()->supportedDragActions(), Qt::CopyAction);
}

// The list's rows reach the palette's right edge, which is the screen's: a click in the last
// pixel column, where a pointer pushed against the edge stops, pastes the row there. The scroll
// bar stands on the left and moves the list as the wheel does.
TEST_F(QtFormTest, TheLastPixelColumnPastesItsRow) {
    std::string bytes;
    for (int i = 0; i < 300; ++i)
        bytes += "e" + std::to_string(i) + "\r\n";
    dic("a.dic", bytes);
    load();
    enter("shown");
    QScrollBar* bar = list().LeftScrollBar();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_EQ(list().mapTo(&window(), bar->geometry().topLeft()).x(), 0);
    bar->setValue(10);
    EXPECT_EQ(list().verticalScrollBar()->value(), 10);
    list().verticalScrollBar()->setValue(20);
    EXPECT_EQ(bar->value(), 20);
    QRect row = list().visualRect(list().model()->index(22, 0));
    QPoint edge(window().width() - 1, list().viewport()->mapTo(&window(), row.center()).y());
    QWidget* under = window().childAt(edge);
    ASSERT_EQ(under, list().viewport());
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(&window(), edge));
    EXPECT_EQ(desktop.clipboard, u"e22");
    EXPECT_EQ(state(), "dismissed");
}

// A press below the last entry chooses none, whatever was chosen before: the release dismisses
// and the clipboard stays.
TEST_F(QtFormTest, AClickBelowTheEntriesLeavesTheClipboardAlone) {
    dic("a.dic", "x\r\ny\r\n");
    load();
    desktop.clipboard = u"before";
    enter("shown");
    form->List1.SetListIndex(1);
    QPoint below(list().viewport()->width() - 1, list().viewport()->height() - 5);
    ASSERT_FALSE(list().indexAt(below).isValid());
    QTest::mouseClick(list().viewport(), Qt::LeftButton, {}, below);
    EXPECT_EQ(form->List1.ListIndex(), -1);
    EXPECT_EQ(desktop.clipboard, u"before");
    EXPECT_EQ(state(), "dismissed");
}

} // namespace
} // namespace qt_test
