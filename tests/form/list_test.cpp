#include "tests/form/form_fixture.h"

#include <QLineEdit>
#include <QTest>

namespace form_test {
namespace {

TEST_F(FormTest, LeftClickPastesTheSelectedEntry) {
    dic("a.dic", "(^^)\r\n(\x81\x45\x83\xD6\x81\x45)\r\n"); // (・ω・)
    load();
    enter("shown");
    form->List1->setCurrentRow(1);
    form->List1_MouseUp(1, 0, 3, 3);
    EXPECT_EQ(desktop.clipboard, u"(・ω・)");
    EXPECT_EQ(desktop.foreground, kEditor);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(FormTest, LeftClickWithNothingSelectedPastesTheEmptyText) {
    dic("a.dic", "");
    load();
    desktop.clipboard = u"before";
    enter("shown");
    form->List1_MouseUp(1, 0, 3, 3);
    EXPECT_EQ(desktop.clipboard, u"");
    std::vector<std::string> keys;
    for (const std::string& c : desktop.names())
        if (c.rfind("keybd_event", 0) == 0)
            keys.push_back(c);
    EXPECT_EQ(keys.size(), 4u);
}

TEST_F(FormTest, RightClickLeavesTheClipboardAlone) {
    dic("a.dic", "x\r\n");
    load();
    desktop.clipboard = u"before";
    enter("shown");
    form->List1->setCurrentRow(0);
    form->List1_MouseUp(2, 0, 3, 3);
    EXPECT_EQ(desktop.clipboard, u"before");
}

TEST_F(FormTest, ARealMouseReleaseOnTheListIsTheClickEvent) {
    dic("a.dic", "x\r\ny\r\n");
    load();
    enter("shown");
    QRect row = form->List1->visualItemRect(form->List1->item(1));
    QTest::mouseClick(form->List1->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(desktop.clipboard, u"y");
    EXPECT_EQ(state(), "dismissed");
}

struct DropCase {
    const char* name;
    std::string before; // the chooser's file; "<none>" for none
    QString chooser;    // typed into the chooser; empty keeps a.dic
    app::DroppedData data;
    std::string after; // the chooser's file afterwards
    bool added;
};

inline void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class Drops : public FormTest, public testing::WithParamInterface<DropCase> {};

TEST_P(Drops, FileAndListAgreeAfterEveryDrop) {
    const DropCase& d = GetParam();
    dic("a.dic", "x\r\n");
    load();
    enter("shown");
    std::string file = "a.dic";
    if (!d.chooser.isEmpty()) {
        form->Combo1->setEditText(d.chooser);
        file = d.chooser.toStdString();
    }
    bool plainName = file.find('/') == std::string::npos && file != ".." && file != ".";
    if (plainName && d.before != "<none>")
        dic(file, d.before);
    std::vector<QString> listBefore = items();
    form->List1_OLEDragDrop(d.data);

    std::vector<QString> expected = listBefore;
    if (d.added)
        expected.push_back(d.data.text);
    EXPECT_EQ(items(), expected);
    if (plainName) {
        if (d.after == "<none>")
            EXPECT_FALSE(fs::exists(folder() / file));
        else
            EXPECT_EQ(ReadBytes(folder() / file), d.after);
    }
    if (!d.data.hasText) {
        EXPECT_TRUE(boxes.empty());
        return;
    }
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt,
              QStringLiteral("『") + d.data.text + QStringLiteral("』 を辞書に追加しますか？"));
    EXPECT_EQ(boxes[0].buttons, 0x20);
    EXPECT_EQ(boxes[0].title, QStringLiteral("顔文字もこりえ"));
    if (d.added) {
        EXPECT_EQ(boxes.size(), 1u);
    } else {
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].buttons, 0x30);
        EXPECT_EQ(boxes[1].title, QStringLiteral("顔文字もこりえ"));
        EXPECT_TRUE(boxes[1].prompt.contains(QStringLiteral("何も追加していません")));
    }
    EXPECT_EQ(state(), "shown");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Drops,
    testing::Values(
        DropCase{"PlainText", "x\r\n", "", {true, "(^_^)v"}, "x\r\n(^_^)v\r\n", true},
        DropCase{"EmptyText", "x\r\n", "", {true, ""}, "x\r\n\r\n", true},
        DropCase{"TextWithLineEnds", "x\r\n", "", {true, "a\r\nb"}, "x\r\na\r\nb\r\n", true},
        DropCase{"OwnEntryDroppedBack", "x\r\n", "", {true, "x"}, "x\r\nx\r\n", true},
        DropCase{"OpenLastLineIsClosedFirst", "x", "", {true, "z"}, "x\r\nz\r\n", true},
        DropCase{"TypedNameCreatesTheFile",
                 "<none>",
                 "新しい.dic",
                 {true, "(・∀・)"},
                 "(\x81\x45\x81\xCD\x81\x45)\r\n",
                 true},
        DropCase{"TrickyCharactersExactly",
                 "",
                 "",
                 {true, "～＼∥－①ｶﾞ\\"},
                 "\x81\x60\x81\x5F\x81\x61\x81\x7C\x87\x40\xB6\xDE\\\r\n",
                 true},
        DropCase{"RefusedCharacter", "x\r\n", "", {true, "(\u02D8\u03C9\u02D8)"}, "x\r\n", false},
        DropCase{"RefusedEmoji", "x\r\n", "", {true, "\U0001F600"}, "x\r\n", false},
        DropCase{"RefusedNameWithSlash", "<none>", "../escape.dic", {true, "z"}, "<none>", false},
        DropCase{"NoText", "x\r\n", "", {false, ""}, "x\r\n", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(FormTest, RefusedNamesTouchNothingOutsideTheFolder) {
    dic("a.dic", "x\r\n");
    load();
    for (const char* name : {"", "..", ".", "../escape.dic", "sub/x.dic", "a\\b.dic"}) {
        boxes.clear();
        form->Combo1->setEditText(QString::fromUtf8(name));
        form->List1_OLEDragDrop({true, "z"});
        EXPECT_EQ(boxes.size(), 2u) << name;
    }
    EXPECT_EQ(items(), std::vector<QString>{"x"});
    EXPECT_FALSE(fs::exists(program.path() / "escape.dic"));
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(folder()))
        files.push_back(e.path().filename());
    EXPECT_EQ(files, std::vector<std::string>{"a.dic"});
}

// A directory where the file should be, and a folder that went away after start-up.
TEST_F(FormTest, FailedWritesAreReportedAndAddNothing) {
    dic("a.dic", "x\r\n");
    fs::create_directory(folder() / "d.dic");
    load();
    form->Combo1->setEditText("d.dic");
    form->List1_OLEDragDrop({true, "z"});
    EXPECT_EQ(boxes.size(), 2u);
    form->Combo1->setEditText("a.dic");
    fs::remove_all(folder());
    boxes.clear();
    form->List1_OLEDragDrop({true, "z"});
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(items(), std::vector<QString>{"x"});
}

TEST_F(FormTest, ChoosingADictionaryReloadsTheListFromItsFile) {
    dic("a.dic", "a1\r\n");
    dic("b.dic", "b1\r\nb2\r\n");
    load();
    form->Combo1->setCurrentIndex(1);
    form->Combo1_Click();
    EXPECT_EQ(items(), (std::vector<QString>{"b1", "b2"}));
    form->List1_OLEDragDrop({true, "b3"});
    form->Combo1->setCurrentIndex(0);
    form->Combo1_Click();
    form->Combo1->setCurrentIndex(1);
    form->Combo1_Click();
    EXPECT_EQ(items(), (std::vector<QString>{"b1", "b2", "b3"}));
    EXPECT_EQ(form->DicName, "a.dic");
}

TEST_F(FormTest, ADictionaryThatCannotBeReadLeavesTheListEmptyAndSaysSo) {
    dic("a.dic", "a1\r\n");
    dic("b.dic", "b1\r\n");
    load();
    fs::remove(folder() / "b.dic");
    form->Combo1->setCurrentIndex(1);
    form->Combo1_Click();
    EXPECT_TRUE(items().empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, 0x30);
    EXPECT_FALSE(form->Unloaded());
}

TEST_F(FormTest, ArrowKeysChooseButTypingAndEnterDoNot) {
    dic("a.dic", "a1\r\n");
    dic("b.dic", "b1\r\n");
    load();
    QTest::keyClick(form->Combo1, Qt::Key_Down);
    EXPECT_EQ(items(), std::vector<QString>{"b1"});
    form->Combo1->lineEdit()->clear();
    QTest::keyClicks(form->Combo1->lineEdit(), "a.dic");
    QTest::keyClick(form->Combo1->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(items(), std::vector<QString>{"b1"});
    EXPECT_EQ(form->Combo1->count(), 2);
    EXPECT_EQ(form->Combo1->currentText(), "a.dic");
}

} // namespace
} // namespace form_test
