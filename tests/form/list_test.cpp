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

// A click below the entries, or on an empty list, does what a right click does: the palette
// goes and the user's clipboard stays.
TEST_F(FormTest, LeftClickOnNoEntryDismissesAndLeavesTheClipboardAlone) {
    for (const char* bytes : {"x\r\ny\r\n", ""}) {
        dic("a.dic", bytes);
        load();
        desktop.clipboard = u"before";
        enter("shown");
        rt.list.Click(1, runtime::vbRightButton);
        std::vector<std::string> rightClick = desktop.names();
        enter("shown");
        desktop.clear();
        rt.list.SetListIndex(0); // an earlier choice does not count: the press was on no entry
        rt.list.Click(-1, runtime::vbLeftButton);
        EXPECT_EQ(desktop.names(), rightClick) << bytes;
        EXPECT_EQ(desktop.clipboard, u"before") << bytes;
        EXPECT_EQ(state(), "dismissed") << bytes;
        EXPECT_EQ(desktop.foreground, kEditor);
    }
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

enum class Asked { Question, Refusal, Nothing };

struct DropCase {
    const char* name;
    std::string before;  // the chooser's file; "<none>" for none
    std::string chooser; // typed into the chooser; empty keeps a.dic
    runtime::DataObject data;
    int answer;
    Asked asked;
    std::string after;                // the chooser's file afterwards
    std::vector<std::u16string> list; // the list afterwards
};

inline void PrintTo(const DropCase& c, std::ostream* os) {
    *os << c.name;
}

class Drops : public FormTest, public testing::WithParamInterface<DropCase> {};

// a.dic holds x when the palette starts; the list then shows what the chosen file holds.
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
    answer = d.answer;
    rt.list.OLEDragDrop(d.data);

    EXPECT_EQ(items(), d.list);
    if (plainName) {
        if (d.after == "<none>")
            EXPECT_FALSE(fs::exists(folder() / testing_support::PathOf(file)));
        else
            EXPECT_EQ(ReadBytes(folder() / testing_support::PathOf(file)), d.after);
    }
    switch (d.asked) {
    case Asked::Nothing:
        EXPECT_TRUE(boxes.empty());
        break;
    case Asked::Question:
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].prompt, u"『" + d.data.text + u"』 を辞書に追加しますか？");
        EXPECT_EQ(boxes[0].buttons, runtime::vbOKCancel | runtime::vbQuestion);
        EXPECT_EQ(boxes[0].title, u"顔文字もこりえ");
        break;
    case Asked::Refusal:
        // Refused before any question: none is asked that could not be honoured.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].buttons, runtime::vbOKOnly | runtime::vbExclamation);
        EXPECT_EQ(boxes[0].title, u"顔文字もこりえ");
        EXPECT_NE(boxes[0].prompt.find(u"何も追加していません"), std::u16string::npos);
        break;
    }
    EXPECT_EQ(state(), "shown");
}

constexpr int kOK = runtime::vbOK, kCancel = runtime::vbCancel;
using L = std::vector<std::u16string>;

INSTANTIATE_TEST_SUITE_P(
    Table, Drops,
    testing::Values(
        DropCase{"PlainText",
                 "x\r\n",
                 "",
                 {true, u"(^_^)v"},
                 kOK,
                 Asked::Question,
                 "x\r\n(^_^)v\r\n",
                 L{u"x", u"(^_^)v"}},
        DropCase{
            "EmptyText", "x\r\n", "", {true, u""}, kOK, Asked::Question, "x\r\n\r\n", L{u"x", u""}},
        DropCase{"TwoLines",
                 "x\r\n",
                 "",
                 {true, u"a\r\nb"},
                 kOK,
                 Asked::Question,
                 "x\r\na\r\nb\r\n",
                 L{u"x", u"a", u"b"}},
        // LF and CR alone end lines too; empty lines give no entry.
        DropCase{"EveryLineEndAndEmptyLines",
                 "x\r\n",
                 "",
                 {true, u"\na\n\nb\rc\r\n\r\n"},
                 kOK,
                 Asked::Question,
                 "x\r\na\r\nb\r\nc\r\n",
                 L{u"x", u"a", u"b", u"c"}},
        DropCase{
            "LineEndsAlone", "x\r\n", "", {true, u"\r\n\n"}, kOK, Asked::Nothing, "x\r\n", L{u"x"}},
        DropCase{"OwnEntryDroppedBack",
                 "x\r\n",
                 "",
                 {true, u"x"},
                 kOK,
                 Asked::Question,
                 "x\r\nx\r\n",
                 L{u"x", u"x"}},
        DropCase{"OpenLastLineIsClosedFirst",
                 "x",
                 "",
                 {true, u"z"},
                 kOK,
                 Asked::Question,
                 "x\r\nz\r\n",
                 L{u"x", u"z"}},
        DropCase{"Declined", "x\r\n", "", {true, u"z"}, kCancel, Asked::Question, "x\r\n", L{u"x"}},
        DropCase{"DeclinedLines",
                 "x\r\n",
                 "",
                 {true, u"a\nb"},
                 kCancel,
                 Asked::Question,
                 "x\r\n",
                 L{u"x"}},
        // The list then shows the dictionary that took the drop.
        DropCase{"TypedNameCreatesTheFile",
                 "<none>",
                 "新しい.dic",
                 {true, u"(・∀・)"},
                 kOK,
                 Asked::Question,
                 "(\x81\x45\x81\xCD\x81\x45)\r\n",
                 L{u"(・∀・)"}},
        DropCase{"TypedNameOfAnotherDictionary",
                 "b1\r\n",
                 "b.dic",
                 {true, u"a\nb"},
                 kOK,
                 Asked::Question,
                 "b1\r\na\r\nb\r\n",
                 L{u"b1", u"a", u"b"}},
        DropCase{"TypedNameDeclined",
                 "<none>",
                 "新しい.dic",
                 {true, u"z"},
                 kCancel,
                 Asked::Question,
                 "<none>",
                 L{u"x"}},
        DropCase{"TrickyCharactersExactly",
                 "",
                 "",
                 {true, u"～＼∥－①ｶﾞ\\"},
                 kOK,
                 Asked::Question,
                 "\x81\x60\x81\x5F\x81\x61\x81\x7C\x87\x40\xB6\xDE\\\r\n",
                 L{u"x", u"～＼∥－①ｶﾞ\\"}},
        DropCase{"RefusedCharacter",
                 "x\r\n",
                 "",
                 {true, u"(\u02D8\u03C9\u02D8)"},
                 kOK,
                 Asked::Refusal,
                 "x\r\n",
                 L{u"x"}},
        DropCase{"RefusedEmoji",
                 "x\r\n",
                 "",
                 {true, u"\U0001F600"},
                 kOK,
                 Asked::Refusal,
                 "x\r\n",
                 L{u"x"}},
        // All lines or none: the writable first line is not written either.
        DropCase{"RefusedSecondLine",
                 "x\r\n",
                 "",
                 {true, u"ok\n\U0001F600"},
                 kOK,
                 Asked::Refusal,
                 "x\r\n",
                 L{u"x"}},
        DropCase{"RefusedNameWithSlash",
                 "<none>",
                 "../escape.dic",
                 {true, u"z"},
                 kOK,
                 Asked::Refusal,
                 "<none>",
                 L{u"x"}},
        DropCase{"NoText", "x\r\n", "", {false, u""}, kOK, Asked::Nothing, "x\r\n", L{u"x"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(FormTest, RefusedNamesTouchNothingOutsideTheFolder) {
    dic("a.dic", "x\r\n");
    load();
    for (const char* name : {"", "..", ".", "../escape.dic", "sub/x.dic", "a\\b.dic"}) {
        boxes.clear();
        rt.combo.SetText(dictionary::FromUtf8(name).value());
        form->List1_OLEDragDrop({true, u"z"});
        ASSERT_EQ(boxes.size(), 1u) << name;
        EXPECT_EQ(boxes[0].buttons, runtime::vbOKOnly | runtime::vbExclamation) << name;
    }
    EXPECT_EQ(items(), std::vector<std::u16string>{u"x"});
    EXPECT_FALSE(fs::exists(program.path() / "escape.dic"));
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(folder()))
        files.push_back(e.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"a.dic"});
}

// What cannot be read (a folder where the file should be, a folder gone since start-up) is
// refused before the question; a write that fails after OK (the folder removed while the
// question waits) is reported. Neither adds anything.
TEST_F(FormTest, FailedWritesAreReportedAndAddNothing) {
    constexpr int kRefusal = runtime::vbOKOnly | runtime::vbExclamation;
    dic("a.dic", "x\r\n");
    fs::create_directory(folder() / "d.dic");
    load();
    rt.combo.SetText(u"d.dic");
    form->List1_OLEDragDrop({true, u"z"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, kRefusal);

    rt.combo.SetText(u"a.dic");
    boxes.clear();
    onBox = [this] {
        if (boxes.size() == 1)
            fs::remove_all(folder());
    };
    form->List1_OLEDragDrop({true, u"z"});
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].buttons, runtime::vbOKCancel | runtime::vbQuestion);
    EXPECT_EQ(boxes[1].buttons, kRefusal);
    EXPECT_NE(boxes[1].prompt.find(u"何も追加していません"), std::u16string::npos);

    boxes.clear();
    form->List1_OLEDragDrop({true, u"z"});
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].buttons, kRefusal);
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

// Enter in the chooser loads a dictionary the folder holds, as choosing it would, also one added
// since start-up; any other text stays as typed and loads nothing.
TEST_F(FormTest, EnterLoadsATypedDictionaryThatExists) {
    dic("a.dic", "a1\r\n");
    dic("b.dic", "b1\r\nb2\r\n");
    load();
    enter("shown");
    rt.combo.SetText(u"b.dic");
    rt.combo.PressEnter();
    EXPECT_EQ(items(), (L{u"b1", u"b2"}));
    EXPECT_EQ(rt.combo.ListIndex(), 1); // an arrow key goes on from it
    dic("c.dic", "c1\r\n");
    for (const char* other : {"nothing.dic", "B.dic", "b.dic ", "", "c.di"}) {
        rt.combo.SetText(dictionary::FromUtf8(other).value());
        rt.combo.PressEnter();
        EXPECT_EQ(items(), (L{u"b1", u"b2"})) << other;
        EXPECT_EQ(rt.combo.Text(), dictionary::FromUtf8(other).value());
    }
    rt.combo.SetText(u"c.dic");
    rt.combo.PressEnter();
    EXPECT_EQ(items(), L{u"c1"});
    EXPECT_EQ(rt.combo.items, (L{u"a.dic", u"b.dic", u"c.dic"}));
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(state(), "shown");
    // Other keys are the field's own.
    rt.combo.SetText(u"a.dic");
    rt.combo.KeyPress('a');
    EXPECT_EQ(items(), L{u"c1"});
}

// Opening the chooser lists the folder as it is then; the typed text stays.
TEST_F(FormTest, TheChooserListsTheFolderAfreshEachTimeItOpens) {
    dic("a.dic", "a1\r\n");
    dic("b.dic", "b1\r\n");
    load();
    enter("shown");
    dic("0.dic", "");
    dic("note.txt", "");
    fs::remove(folder() / "b.dic");
    rt.combo.SetText(u"typed");
    rt.combo.Open();
    EXPECT_EQ(rt.combo.items, (L{u"0.dic", u"a.dic"}));
    EXPECT_EQ(rt.combo.Text(), u"typed");
    EXPECT_EQ(rt.combo.ListIndex(), -1);
    rt.combo.Choose(0);
    EXPECT_TRUE(items().empty());
    rt.combo.SetText(u"a.dic");
    rt.combo.Open();
    EXPECT_EQ(rt.combo.ListIndex(), 1);
    // A folder gone since keeps what the chooser lists.
    fs::remove_all(folder());
    rt.combo.Open();
    EXPECT_EQ(rt.combo.items, (L{u"0.dic", u"a.dic"}));
    EXPECT_TRUE(boxes.empty());
}

// After a drop makes a new dictionary, the chooser offers it and the list shows it; the next
// drop adds to the list as to the file.
TEST_F(FormTest, ADropOnATypedNewNameListsThatDictionary) {
    dic("a.dic", "a1\r\n");
    load();
    enter("shown");
    rt.combo.SetText(u"新しい.dic");
    form->List1_OLEDragDrop({true, u"n1"});
    EXPECT_EQ(rt.combo.items, (L{u"a.dic", u"新しい.dic"}));
    EXPECT_EQ(rt.combo.ListIndex(), 1);
    EXPECT_EQ(rt.combo.Text(), u"新しい.dic");
    EXPECT_EQ(items(), L{u"n1"});
    form->List1_OLEDragDrop({true, u"n2\nn3"});
    EXPECT_EQ(items(), (L{u"n1", u"n2", u"n3"}));
    EXPECT_EQ(ReadBytes(folder() / testing_support::PathOf("新しい.dic")), "n1\r\nn2\r\nn3\r\n");
    // A name that is no dictionary's takes the drop and shows it, and is never offered.
    rt.combo.SetText(u"memo.txt");
    form->List1_OLEDragDrop({true, u"m1"});
    EXPECT_EQ(items(), L{u"m1"});
    EXPECT_EQ(rt.combo.items, (L{u"a.dic", u"新しい.dic"}));
    EXPECT_EQ(rt.combo.Text(), u"memo.txt");
    rt.combo.Choose(0);
    EXPECT_EQ(items(), L{u"a1"});
}

} // namespace
} // namespace form_test
