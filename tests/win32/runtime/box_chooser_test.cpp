#include "tests/win32/runtime/runtime_fixture.h"

#include <string>
#include <vector>

namespace runtime::win32::testing {
namespace {

// The runtime's own message box, answered from a timer that its modal loop dispatches; a box
// still not found after the bound is given up on, and one found is closed after it, so that
// the case ends.
enum class Answer { Escape, Close, Cancel, Ok, Enter };

struct Answering {
    static inline Answer answer;
    static inline int ticks = 0;
    static inline bool found = false;
    static inline std::wstring text;
    static constexpr int kBoundTicks = 300; // of 10 ms

    static BOOL CALLBACK FindBox(::HWND w, LPARAM out) {
        wchar_t cls[16] = {};
        GetClassNameW(w, cls, 16);
        if (std::wstring(cls) == L"#32770" && IsWindowVisible(w)) {
            *reinterpret_cast<::HWND*>(out) = w;
            return FALSE;
        }
        return TRUE;
    }

    static void CALLBACK Tick(::HWND, UINT, UINT_PTR id, DWORD) {
        ::HWND box = nullptr;
        EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
        if (!box) {
            if (++ticks > kBoundTicks)
                KillTimer(nullptr, id);
            return;
        }
        KillTimer(nullptr, id);
        found = true;
        wchar_t buf[256] = {};
        if (::HWND label = GetDlgItem(box, 0xFFFF))
            GetWindowTextW(label, buf, 256);
        text = buf;
        // The keys as the box's own loop takes them from its queue, to its focused button.
        ::HWND focus = GetFocus() ? GetFocus() : box;
        switch (answer) {
        case Answer::Escape:
            PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0);
            PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 0);
            break;
        case Answer::Enter:
            PostMessageW(focus, WM_KEYDOWN, VK_RETURN, 0);
            PostMessageW(focus, WM_KEYUP, VK_RETURN, 0);
            break;
        case Answer::Close:
            PostMessageW(box, WM_CLOSE, 0, 0);
            break;
        case Answer::Cancel:
            SendMessageW(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0);
            break;
        case Answer::Ok:
            SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
            break;
        }
    }

    static void Start(Answer a) {
        answer = a;
        ticks = 0;
        found = false;
        text.clear();
        SetTimer(nullptr, 0, 10, Tick);
    }
};

struct BoxCase {
    const char* name;
    int buttons;
    Answer answer;
    int result;
};

inline void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << c.name;
}

class Win32Boxes : public RuntimeTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(Win32Boxes, AnswerAsPressed) {
    const BoxCase& c = GetParam();
    Answering::Start(c.answer);
    int result = rt->MsgBox(u"『z』 を辞書に追加しますか？", c.buttons, u"顔文字もこりえ");
    ASSERT_TRUE(Answering::found) << "no box within the bound";
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Answering::text, L"『z』 を辞書に追加しますか？");
}

INSTANTIATE_TEST_SUITE_P(
    Table, Win32Boxes,
    ::testing::Values(BoxCase{"CancelByEscape", vbOKCancel | vbQuestion, Answer::Escape, vbCancel},
                      BoxCase{"CancelByClosing", vbOKCancel | vbQuestion, Answer::Close, vbCancel},
                      BoxCase{"CancelClicked", vbOKCancel | vbQuestion, Answer::Cancel, vbCancel},
                      BoxCase{"OkClicked", vbOKCancel | vbQuestion, Answer::Ok, vbOK},
                      BoxCase{"OkByEnter", vbOKCancel | vbQuestion, Answer::Enter, vbOK},
                      BoxCase{"OkOnlyEscape", vbOKOnly | vbExclamation, Answer::Escape, vbOK}),
    [](const auto& info) { return info.param.name; });

using Win32Chooser = RuntimeTest;

// Enter in the field is the form's: one KeyPress for the key, nothing chosen, the text kept;
// the list's opening is announced before it opens.
TEST_F(Win32Chooser, EnterRaisesKeyPressAndOpeningRaisesDropDown) {
    ComboBox& combo = rt->Window().Combo1();
    combo.Move(0, 0, 133);
    for (const char16_t* n : {u"a.dic", u"b.dic"})
        combo.AddItem(n);
    int clicks = 0, dropDowns = 0;
    std::vector<int> keys;
    combo.Click = [&] { ++clicks; };
    combo.KeyPress = [&](int k) { keys.push_back(k); };
    combo.DropDown = [&] {
        ++dropDowns;
        combo.AddItem(u"c.dic"); // filled afresh as it opens
    };
    combo.SetText(u"b.dic");
    // The key as the loop's TranslateMessage hands it on: down, the character, up.
    SendMessageW(combo.Field(), WM_KEYDOWN, VK_RETURN, 0);
    SendMessageW(combo.Field(), WM_CHAR, VK_RETURN, 0);
    SendMessageW(combo.Field(), WM_KEYUP, VK_RETURN, 0);
    PumpQueued();
    EXPECT_EQ(keys, std::vector<int>{vbKeyReturn});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(combo.Text(), u"b.dic");
    EXPECT_EQ(combo.ListCount(), 2);
    rt->Me().Move(0, 0, 133, 300);
    rt->Me().Show();
    SendMessageW(combo.Handle(), CB_SHOWDROPDOWN, TRUE, 0);
    PumpQueued();
    EXPECT_EQ(dropDowns, 1);
    EXPECT_EQ(combo.ListCount(), 3);
    SendMessageW(combo.Handle(), CB_SHOWDROPDOWN, FALSE, 0);
    PumpQueued();
    EXPECT_EQ(dropDowns, 1);
    rt->Me().Hide();
}

// The list's rows reach the form's right edge, also with the scroll bar shown: the border lies
// past the edge and the bar stands on the left.
TEST_F(Win32Chooser, TheListsRowsReachTheFormsRightEdge) {
    ListBox& list = rt->Window().List1();
    rt->Me().Move(0, 0, 133, 300);
    list.Move(0, 24, 133, 276);
    for (int i = 0; i < 300; ++i)
        list.AddItem(u"(・ω・)ﾉ " + std::u16string(1, u'0' + i % 10));
    rt->Me().Show();
    RECT client{};
    GetClientRect(list.Handle(), &client);
    POINT corner{client.right, 0};
    MapWindowPoints(list.Handle(), Form(), &corner, 1);
    EXPECT_GE(corner.x, 133);
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(list.Handle(), OBJID_VSCROLL, &bar));
    EXPECT_FALSE(bar.rgstate[0] & STATE_SYSTEM_INVISIBLE) << "300 rows need the bar";
    POINT clientLeft{0, 0};
    ClientToScreen(list.Handle(), &clientLeft);
    EXPECT_LE(bar.rcScrollBar.right, clientLeft.x) << "the bar stands left of the rows";
    rt->Me().Hide();
}

} // namespace
} // namespace runtime::win32::testing
