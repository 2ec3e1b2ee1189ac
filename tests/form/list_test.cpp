#include "dictionary/names.h"
#include "tests/form/form_fixture.h"

namespace form_test {
namespace {

TEST_F(FormTest, LeftClickPastesTheSelectedEntry) {
    dic("a.dic", "(^^)\r\n(\x81\x45\x83\xD6\x81\x45)\r\n"); // (・ω・)
    load();
    enter("shown");
    rt.list.SetListIndex(1);
    rt.list.MouseUp(1, 0, 3, 3);
    EXPECT_EQ(desktop.clipboard, u"(・ω・)");
    EXPECT_EQ(desktop.foreground, kEditor);
    EXPECT_FALSE(rt.form.visible);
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
    rt.list.SetListIndex(0);
    form->List1_MouseUp(2, 0, 3, 3);
    EXPECT_EQ(desktop.clipboard, u"before");
}

struct DropCase {
    const char* name;
    std::string before;  // the chooser's file; "<none>" for none
    std::string chooser; // typed into the chooser; empty keeps a.dic
    runtime::DataObject data;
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
    if (!d.chooser.empty()) {
        rt.combo.SetText(dictionary::FromUtf8(d.chooser).value());
        file = d.chooser;
    }
    bool plainName = file.find('/') == std::string::npos && file != ".." && file != ".";
    if (plainName && d.before != "<none>")
        dic(file, d.before);
    std::vector<std::u16string> listBefore = items();
    rt.list.OLEDragDrop(d.data);

    std::vector<std::u16string> expected = listBefore;
    if (d.added)
        expected.push_back(d.data.text);
    EXPECT_EQ(items(), expected);
    if (plainName) {
        if (d.after == "<none>")
            EXPECT_FALSE(fs::exists(folder() / testing_support::PathOf(file)));
        else
            EXPECT_EQ(ReadBytes(folder() / testing_support::PathOf(file)), d.after);
    }
    if (!d.data.hasText) {
        EXPECT_TRUE(boxes.empty());
        return;
    }
    ASSERT_GE(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, u"『" + d.data.text + u"』 を辞書に追加しますか？");
    EXPECT_EQ(boxes[0].buttons, 0x20);
    EXPECT_EQ(boxes[0].title, u"顔文字もこりえ");
    if (d.added) {
        EXPECT_EQ(boxes.size(), 1u);
    } else {
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].buttons, 0x30);
        EXPECT_EQ(boxes[1].title, u"顔文字もこりえ");
        EXPECT_NE(boxes[1].prompt.find(u"何も追加していません"), std::u16string::npos);
    }
    EXPECT_EQ(state(), "shown");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Drops,
    testing::Values(
        DropCase{"PlainText", "x\r\n", "", {true, u"(^_^)v"}, "x\r\n(^_^)v\r\n", true},
        DropCase{"EmptyText", "x\r\n", "", {true, u""}, "x\r\n\r\n", true},
        DropCase{"TextWithLineEnds", "x\r\n", "", {true, u"a\r\nb"}, "x\r\na\r\nb\r\n", true},
        DropCase{"OwnEntryDroppedBack", "x\r\n", "", {true, u"x"}, "x\r\nx\r\n", true},
        DropCase{"OpenLastLineIsClosedFirst", "x", "", {true, u"z"}, "x\r\nz\r\n", true},
        DropCase{"TypedNameCreatesTheFile",
                 "<none>",
                 "新しい.dic",
                 {true, u"(・∀・)"},
                 "(\x81\x45\x81\xCD\x81\x45)\r\n",
                 true},
        DropCase{"TrickyCharactersExactly",
                 "",
                 "",
                 {true, u"～＼∥－①ｶﾞ\\"},
                 "\x81\x60\x81\x5F\x81\x61\x81\x7C\x87\x40\xB6\xDE\\\r\n",
                 true},
        DropCase{"RefusedCharacter", "x\r\n", "", {true, u"(\u02D8\u03C9\u02D8)"}, "x\r\n", false},
        DropCase{"RefusedEmoji", "x\r\n", "", {true, u"\U0001F600"}, "x\r\n", false},
        DropCase{"RefusedNameWithSlash", "<none>", "../escape.dic", {true, u"z"}, "<none>", false},
        DropCase{"NoText", "x\r\n", "", {false, u""}, "x\r\n", false}),
    [](const auto& info) { return info.param.name; });

TEST_F(FormTest, RefusedNamesTouchNothingOutsideTheFolder) {
    dic("a.dic", "x\r\n");
    load();
    for (const char* name : {"", "..", ".", "../escape.dic", "sub/x.dic", "a\\b.dic"}) {
        boxes.clear();
        rt.combo.SetText(dictionary::FromUtf8(name).value());
        form->List1_OLEDragDrop({true, u"z"});
        EXPECT_EQ(boxes.size(), 2u) << name;
    }
    EXPECT_EQ(items(), std::vector<std::u16string>{u"x"});
    EXPECT_FALSE(fs::exists(program.path() / "escape.dic"));
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(folder()))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"a.dic"});
}

// A directory where the file should be, and a folder that went away after start-up.
TEST_F(FormTest, FailedWritesAreReportedAndAddNothing) {
    dic("a.dic", "x\r\n");
    fs::create_directory(folder() / "d.dic");
    load();
    rt.combo.SetText(u"d.dic");
    form->List1_OLEDragDrop({true, u"z"});
    EXPECT_EQ(boxes.size(), 2u);
    rt.combo.SetText(u"a.dic");
    fs::remove_all(folder());
    boxes.clear();
    form->List1_OLEDragDrop({true, u"z"});
    EXPECT_EQ(boxes.size(), 2u);
    EXPECT_EQ(items(), std::vector<std::u16string>{u"x"});
}

TEST_F(FormTest, ChoosingADictionaryReloadsTheListFromItsFile) {
    dic("a.dic", "a1\r\n");
    dic("b.dic", "b1\r\nb2\r\n");
    load();
    rt.combo.Choose(1);
    EXPECT_EQ(items(), (std::vector<std::u16string>{u"b1", u"b2"}));
    form->List1_OLEDragDrop({true, u"b3"});
    rt.combo.Choose(0);
    rt.combo.Choose(1);
    EXPECT_EQ(items(), (std::vector<std::u16string>{u"b1", u"b2", u"b3"}));
    EXPECT_EQ(form->DicName, u"a.dic");
}

TEST_F(FormTest, ADictionaryThatCannotBeReadLeavesTheListEmptyAndSaysSo) {
    dic("a.dic", "a1\r\n");
    dic("b.dic", "b1\r\n");
    load();
    fs::remove(folder() / "b.dic");
    rt.combo.Choose(1);
    EXPECT_TRUE(items().empty());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, 0x30);
    EXPECT_FALSE(form->Unloaded());
}

} // namespace
} // namespace form_test
