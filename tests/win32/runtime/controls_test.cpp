/*
 * Drives the palette's list box, combo box and form with window messages and checks what the
 * runtime reports against what Win32 itself says. Each test takes its controls from the fixture's
 * rt, changes them by the runtime's methods or by the messages the system would send, and then
 * reads the result back. A sent message has been handled when SendMessageW returns; posted
 * messages and combo box clicks are looked for only after PumpQueued. The three suite names are
 * aliases of the one fixture, so they differ in name alone.
 */
#include "tests/win32/runtime/runtime_fixture.h"

#include <string>
#include <vector>

namespace runtime::win32::testing {
namespace {

using Win32ListBox = RuntimeTest;

TEST_F(Win32ListBox, KeepsTheOrderAddedAndOneSelection) {
    ListBox& list = rt->Window().List1();
    for (const char16_t* e : {u"(^_^)", u"a", u"(=^・ω・^=)", u"A"})
        list.AddItem(e);
    ASSERT_EQ(list.ListCount(), 4);
    EXPECT_EQ(list.List(0), u"(^_^)");
    EXPECT_EQ(list.List(2), u"(=^・ω・^=)");
    EXPECT_EQ(list.List(3), u"A"); // not sorted after "a"
    // Adding entries selects nothing: the index stays -1, and Text is empty while it is.
    EXPECT_EQ(list.ListIndex(), -1);
    EXPECT_EQ(list.Text(), u"");
    // Set twice so that the second must replace the first: index 1 remains, and Text is its entry
    // "a".
    list.SetListIndex(2);
    list.SetListIndex(1);
    EXPECT_EQ(list.ListIndex(), 1);
    EXPECT_EQ(list.Text(), u"a");
    // Win32 answers this message with LB_ERR when the list takes a single selection, so the check
    // is on the control's kind and not just on its present state.
    EXPECT_EQ(SendMessageW(list.Handle(), LB_GETSELCOUNT, 0, 0), LB_ERR) << "a multiple list";
    list.Clear();
    EXPECT_EQ(list.ListCount(), 0);
    EXPECT_EQ(list.Text(), u"");
}

// The count runs past 65,536 so that an index or a length kept in 16 bits would show. One entry is
// there before the bulk add and the longest comes at its end, which checks both joins.
TEST_F(Win32ListBox, AddItemsTakesALargeDictionaryWholeAndInOrder) {
    ListBox& list = rt->Window().List1();
    list.AddItem(u"first");
    std::vector<std::u16string> copy;
    dictionary::Entries entries;
    for (int i = 0; i < 70000; ++i) {
        // Lengths and digits run in different cycles, so that an entry read from a wrong offset
        // differs from the one expected: 65535 ends in digit 5 and one 顔, while 65536 ends in
        // digit 6 and two.
        copy.push_back(u"entry " + std::u16string(1, char16_t(u'0' + i % 10)) +
                       std::u16string(static_cast<std::size_t>(i % 7), u'顔'));
        entries.Append(copy.back());
    }
    std::u16string longest(5000, u'ω');
    entries.Append(longest);
    list.AddItems(std::move(entries));
    // The 70,000 from the loop, "first" ahead of them and the longest one after.
    ASSERT_EQ(list.ListCount(), 70002);
    EXPECT_EQ(list.List(0), u"first");
    // Copy i is entry i + 1 because "first" holds index 0; the values straddle the 16-bit boundary
    // and take in both ends.
    for (int i : {0, 1, 65535, 65536, 69999})
        EXPECT_EQ(list.List(i + 1), copy[static_cast<std::size_t>(i)]) << i;
    list.SetListIndex(70001);
    EXPECT_EQ(list.Text(), longest); // whole, however long
}

// The control itself would end an entry at a NUL; a line feed stays in its entry too.
TEST_F(Win32ListBox, EntriesComeBackWholeWithANulOrALineFeedInThem) {
    ListBox& list = rt->Window().List1();
    // The length 3 is passed because a string made from the pointer alone would stop at the NUL
    // and hold just "x".
    const std::u16string nul(u"x\0y", 3), lf = u"a\nb";
    list.AddItems({u"first", nul});
    list.AddItem(lf);
    ASSERT_EQ(list.ListCount(), 3);
    EXPECT_EQ(list.List(1), nul);
    list.SetListIndex(2);
    EXPECT_EQ(list.Text(), lf);
    list.SetListIndex(1);
    EXPECT_EQ(list.Text(), nul);
    list.Clear();
    // An index with no entry gives empty text and not an error, here on a list just emptied.
    EXPECT_EQ(list.List(0), u"");
    // Filling starts again at index 0 after Clear, with nothing of the old entries in front.
    list.AddItem(u"after");
    EXPECT_EQ(list.List(0), u"after");
}

// The control keeps only the count: a million rows, each drawn from the entries held once, and
// a press far down the list selects the row under it.
TEST_F(Win32ListBox, HoldsAMillionEntriesAsRowsOfANoDataList) {
    ListBox& list = rt->Window().List1();
    list.Move(0, 0, 133, 300);
    LONG_PTR style = GetWindowLongPtrW(list.Handle(), GWL_STYLE);
    // A no-data list has no strings to hand back or to sort, so List, Text and the painting all
    // depend on the entries the runtime holds; either of the other two styles would contradict
    // that.
    EXPECT_TRUE(style & LBS_NODATA);
    EXPECT_FALSE(style & (LBS_HASSTRINGS | LBS_SORT));
    constexpr int kCount = 1000000;
    // Builds entry i afresh whenever it is wanted, so the test keeps no second copy of a million
    // strings. The length is 2 to 14, which leaves room for the two characters set below: entry
    // 500001 has 500001 % 13 = 8, so it is ten long, with digit 1.
    auto entry = [](int i) {
        std::u16string e(static_cast<std::size_t>(2 + i % 13), u'ω');
        e[0] = u'顔';
        e[1] = static_cast<char16_t>(u'0' + i % 10);
        return e;
    };
    dictionary::Entries entries;
    for (int i = 0; i < kCount; ++i)
        entries.Append(entry(i));
    list.AddItems(std::move(entries));
    ASSERT_EQ(list.ListCount(), kCount);
    // The control is asked as well as the runtime: it scrolls and finds the pressed row by its own
    // count, which must agree with the entries held.
    EXPECT_EQ(SendMessageW(list.Handle(), LB_GETCOUNT, 0, 0), kCount);
    for (int i : {0, 65535, 65536, 500001, kCount - 1})
        EXPECT_EQ(list.List(i), entry(i)) << i;
    // A single add after the bulk one must go to the end, at index kCount, and raise the count by
    // one.
    list.AddItem(u"dropped");
    ASSERT_EQ(list.ListCount(), kCount + 1);
    EXPECT_EQ(list.List(kCount), u"dropped");

    auto row = static_cast<int>(SendMessageW(list.Handle(), LB_GETITEMHEIGHT, 0, 0));
    // The press below is placed by this height; at zero it would land on the top row and prove
    // nothing.
    ASSERT_GT(row, 0);
    SendMessageW(list.Handle(), LB_SETTOPINDEX, 900000, 0);
    ASSERT_EQ(SendMessageW(list.Handle(), LB_GETTOPINDEX, 0, 0), 900000);
    // The middle of the third row shown. With a row 16 high, y is 2 * 16 + 8 = 40, and as row
    // 900000 is at the top the press falls on 900002. That is far beyond 65,535, where an index
    // cut to 16 bits would be wrong.
    LPARAM third = MAKELPARAM(10, 2 * row + row / 2);
    SendMessageW(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, third);
    SendMessageW(list.Handle(), WM_LBUTTONUP, 0, third);
    EXPECT_EQ(list.ListIndex(), 900002);
    EXPECT_EQ(list.Text(), entry(900002));
    list.SetListIndex(kCount - 1);
    EXPECT_EQ(list.ListIndex(), kCount - 1) << "one selection, moved";
    list.Clear();
    EXPECT_EQ(SendMessageW(list.Handle(), LB_GETCOUNT, 0, 0), 0);
}

// Refilled on the shown palette, the list stays shown, its scroll bar there exactly while the
// rows overflow and its range the new count, and the change is left to be painted, not lost.
TEST_F(Win32ListBox, RefilledOnTheShownFormItStaysShownWithItsBarAndIsPaintedAfresh) {
    ListBox& list = rt->Window().List1();
    rt->Me().Move(1000, 20, 133, 300);
    rt->Me().Show();
    list.Move(0, 0, 133, 300);
    // Paints what showing the form left pending before the refills start.
    UpdateWindow(Form());
    ::HWND h = list.Handle();
    // Checks the shown list after one change. The order counts: the update region must be looked
    // at before UpdateWindow, which paints and so empties it. An ASSERT here leaves the lambda and
    // not the test, so later steps still run, and the trace names the step that failed.
    auto check = [&](int count, bool bar, const char* step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(IsWindowVisible(h));
        EXPECT_EQ(list.ListCount(), count);
        // The system sets and clears WS_VSCROLL as the bar comes and goes, so the style tells
        // whether it is there now.
        EXPECT_EQ((GetWindowLongW(h, GWL_STYLE) & WS_VSCROLL) != 0, bar);
        if (bar) {
            SCROLLINFO info{sizeof info, SIF_RANGE, 0, 0, 0, 0, 0};
            ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &info));
            // The range counts from zero: 500 rows end at 499.
            EXPECT_EQ(info.nMax, count - 1);
        }
        EXPECT_TRUE(GetUpdateRect(h, nullptr, FALSE)) << "nothing left to paint";
        UpdateWindow(h);
        EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
    };
    dictionary::Entries many;
    // Far more rows than 300 pixels can hold, so the bar must appear; the two entries added at the
    // end fit, so it must stay away.
    for (int i = 0; i < 500; ++i)
        many.Append(u"(・ω・) " + std::u16string(1, char16_t(u'0' + i % 10)));
    list.AddItems(std::move(many));
    check(500, true, "overflowing");
    // Clearing has to leave something to paint too, or the old rows would stay on the screen.
    list.Clear();
    check(0, false, "cleared");
    list.AddItems({u"(^_^)", u"(=^・ω・^=)"});
    check(2, false, "short");
}

// A row shows at most 1,000 characters, as on Linux, and never half a surrogate pair; the
// entry itself stays whole for the paste.
TEST_F(Win32ListBox, ARowShowsAtMostAThousandCharactersOfAWholeEntry) {
    ListBox& list = rt->Window().List1();
    // One character outside the basic plane, which takes two UTF-16 units.
    const std::u16string pair = u"\U0001F600";
    // The limit counts UTF-16 units. Exactly 1,000 stay as they are, and 1,001 lose one and gain
    // the ellipsis. With 999 before the pair, a cut at 1,000 would split it, so the row stops at
    // 999; with 998 before it, the pair ends at 1,000 and is kept. A NUL does not end a row.
    struct Case {
        std::u16string entry, row;
    } cases[] = {
        {std::u16string(1000, u'a'), std::u16string(1000, u'a')},
        {std::u16string(1001, u'a'), std::u16string(1000, u'a') + u"…"},
        {std::u16string(999, u'a') + pair, std::u16string(999, u'a') + u"…"},
        {std::u16string(998, u'a') + pair + u"b", std::u16string(998, u'a') + pair + u"…"},
        {std::u16string(u"x\0y", 3), std::u16string(u"x\0y", 3)},
    };
    for (const Case& c : cases)
        list.AddItem(c.entry);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const Case& c = cases[static_cast<std::size_t>(i)];
        EXPECT_EQ(list.RowText(i), c.row) << i;
        EXPECT_EQ(list.List(i), c.entry) << i;
    }
    // An index beyond the last entry gives an empty row.
    EXPECT_EQ(list.RowText(99), u"");
}

// The form hands the control's WM_DRAWITEM to the list, which paints the entry's row: the
// selected row on the highlight colour, another on the window's, with the text's pixels on it.
TEST_F(Win32ListBox, DrawsEachRowFromItsEntryAsTheFormIsAskedTo) {
    ListBox& list = rt->Window().List1();
    list.Move(0, 0, 133, 300);
    // Solid squares fill many pixels with the pure text colour, which makes the count below
    // dependable even where edges are smoothed.
    list.AddItems({u"■■■■■■", u"plain"});
    list.SetListIndex(0);
    constexpr int w = 120, h = 20;
    HDC screen = GetDC(nullptr);
    // Drawing goes to a bitmap in memory, so the pixels read back do not depend on what covers the
    // screen. The bitmap is made for the screen's DC because a new memory DC holds a monochrome
    // one.
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // Sends the form the message an owner-drawn list sends its parent, for one row the size of the
    // bitmap. The grey laid down first means that a highlight or window colour found later was
    // painted by the list and not left from the row before. The reply is true when the message was
    // handled.
    auto draw = [&](UINT id, UINT state) {
        RECT fill{0, 0, w, h};
        FillRect(dc, &fill, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_LISTBOX;
        item.itemID = id;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.hwndItem = list.Handle();
        item.hDC = dc;
        item.rcItem = {0, 0, w, h};
        return SendMessageW(Form(), WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&item));
    };
    // Counts exact matches only; smoothed edge pixels are blends and are missed, which is why the
    // thresholds below are low.
    auto count = [&](COLORREF colour) {
        int n = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                n += GetPixel(dc, x, y) == colour;
        return n;
    };
    EXPECT_TRUE(draw(0, ODS_SELECTED));
    // The corner farthest from the text shows that the background fills the row to its end.
    EXPECT_EQ(GetPixel(dc, w - 1, h - 1), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_GT(count(GetSysColor(COLOR_HIGHLIGHTTEXT)), 20) << "the entry's text";
    EXPECT_TRUE(draw(1, 0));
    EXPECT_EQ(GetPixel(dc, w - 1, h - 1), GetSysColor(COLOR_WINDOW));
    EXPECT_GT(count(GetSysColor(COLOR_WINDOWTEXT)), 5);
    // A bitmap cannot be deleted while a DC holds it, so the old one is put back first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(Win32ListBox, ReleasesRaiseMouseUpWithTheButtonAndSelectThePressedEntry) {
    ListBox& list = rt->Window().List1();
    list.Move(0, 0, 133, 300);
    list.AddItems({u"zero", u"one", u"two"});
    std::vector<int> buttons;
    list.MouseUp = [&](int button, int, float, float) { buttons.push_back(button); };
    auto row = static_cast<int>(SendMessageW(list.Handle(), LB_GETITEMHEIGHT, 0, 0));
    // The middle of the second row: with rows 16 high y is 24, within "one", which spans 16 to 31.
    LPARAM onOne = MAKELPARAM(10, row + row / 2);
    SendMessageW(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, onOne);
    EXPECT_EQ(list.Text(), u"one") << "a press selects before the release";
    SendMessageW(list.Handle(), WM_LBUTTONUP, 0, onOne);
    SendMessageW(list.Handle(), WM_RBUTTONDOWN, MK_RBUTTON, onOne);
    SendMessageW(list.Handle(), WM_RBUTTONUP, 0, onOne);
    SendMessageW(list.Handle(), WM_MBUTTONUP, 0, onOne);
    // One MouseUp for each release, in the order sent; the middle button counts although no press
    // was sent for it.
    EXPECT_EQ(buttons, (std::vector<int>{vbLeftButton, vbRightButton, vbMiddleButton}));
    // Half a row past the last entry: with rows 16 high the three end at 48 and this is 56. The
    // selection the earlier press made must go, not stay or move to the nearest row.
    LPARAM belowTheLast = MAKELPARAM(10, 3 * row + row / 2);
    SendMessageW(list.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, belowTheLast);
    SendMessageW(list.Handle(), WM_LBUTTONUP, 0, belowTheLast);
    EXPECT_EQ(list.ListIndex(), -1) << "a press on no entry leaves none selected";
    EXPECT_EQ(list.Text(), u"");
    // The list takes the press itself: it keeps no capture and has not taken the focus.
    EXPECT_NE(GetCapture(), list.Handle());
    EXPECT_NE(GetFocus(), list.Handle());
}

using Win32ComboBox = RuntimeTest;

// Fills the chooser with three names and counts its clicks. Click is set after the names are
// added, so the count begins with what the test itself does. The handler holds this, so a copy of
// a Fill would not see the count change.
struct Fill {
    ComboBox& combo;
    int clicks = 0;
    explicit Fill(ComboBox& c) : combo(c) {
        combo.Move(0, 0, 133);
        for (const char16_t* n : {u"動物.dic", u"喜び.dic", u"基本.dic"})
            combo.AddItem(n);
        combo.Click = [this] { ++clicks; };
    }
};

TEST_F(Win32ComboBox, CodeSettingTextOrIndexRaisesNoClick) {
    Fill f(rt->Window().Combo1());
    f.combo.SetText(u"喜び.dic");
    f.combo.SetListIndex(2);
    // A name that is no item becomes the text and leaves the three items as they were.
    f.combo.SetText(u"typed name");
    // The queue is emptied before counting, so a click that was posted and not raised at once
    // would be seen too.
    PumpQueued();
    EXPECT_EQ(f.clicks, 0);
    EXPECT_EQ(f.combo.Text(), u"typed name");
    EXPECT_EQ(f.combo.ListCount(), 3);
    EXPECT_EQ(f.combo.List(1), u"喜び.dic");
}

TEST_F(Win32ComboBox, AnArrowKeyInTheClosedBoxRaisesOneClick) {
    Fill f(rt->Window().Combo1());
    f.combo.SetListIndex(0);
    // The key as the field hands it to the combo box, which moves and notifies the form.
    SendMessageW(f.combo.Field(), WM_KEYDOWN, VK_DOWN, 0);
    PumpQueued();
    EXPECT_EQ(f.combo.ListIndex(), 1);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.combo.Text(), u"喜び.dic");
}

// Start-up sets the first dictionary's name as text: Down then chooses the second, as a user
// who sees the first expects; a name of another case is not that item.
TEST_F(Win32ComboBox, AnItemsNameSetAsTextMakesItCurrentSoDownGoesOnFromIt) {
    Fill f(rt->Window().Combo1());
    f.combo.AddItem(u"a.dic");
    // Differs from the item "a.dic" in case alone. The combo box's own search ignores case and
    // would find it; -1 shows that the names are compared exactly.
    f.combo.SetText(u"A.DIC");
    EXPECT_EQ(f.combo.ListIndex(), -1);
    f.combo.SetText(u"動物.dic");
    // Setting the text moved the current item to index 0, and this is where Down starts from: it
    // goes to index 1, the second name.
    EXPECT_EQ(f.combo.ListIndex(), 0);
    PumpQueued();
    EXPECT_EQ(f.clicks, 0);
    SendMessageW(f.combo.Field(), WM_KEYDOWN, VK_DOWN, 0);
    PumpQueued();
    EXPECT_EQ(f.combo.Text(), u"喜び.dic");
    EXPECT_EQ(f.clicks, 1);
}

TEST_F(Win32ComboBox, AChoiceNotifiedBothWaysRaisesOneClickInEitherOrder) {
    Fill f(rt->Window().Combo1());
    ::HWND combo = f.combo.Handle();
    // Sends the notification as the combo box would to its parent. The control number in it is 0,
    // so it is the handle in lParam that says which control speaks.
    auto notify = [&](WORD code) {
        SendMessageW(Form(), WM_COMMAND, MAKEWPARAM(0, code), reinterpret_cast<LPARAM>(combo));
    };
    // CB_SETCURSEL sends no notification of its own, so the two sent by hand are the only ones for
    // this choice.
    SendMessageW(combo, CB_SETCURSEL, 2, 0);
    notify(CBN_SELENDOK);
    notify(CBN_SELCHANGE);
    PumpQueued();
    EXPECT_EQ(f.clicks, 1);
    // The same two notifications the other way round. The queue was emptied in between, so this is
    // a new choice and brings the total to 2, not 3 or 4.
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    notify(CBN_SELCHANGE);
    notify(CBN_SELENDOK);
    PumpQueued();
    EXPECT_EQ(f.clicks, 2);
    // Neither typing nor closing the list without a choice selects anything, so the count stays at
    // 2.
    notify(CBN_EDITCHANGE); // typing
    notify(CBN_SELENDCANCEL);
    PumpQueued();
    EXPECT_EQ(f.clicks, 2);
}

TEST_F(Win32ComboBox, TheFieldAndTheOpenListAreWhiteAndTheListIsNot) {
    Fill f(rt->Window().Combo1());
    HDC dc = GetDC(f.combo.Field());
    // Asks the form for a control's background brush, as the control does before it paints, and
    // gives the brush's colour. With no brush, or one that cannot be read, the result is
    // 0xFFFFFFFF, which equals no RGB value and so cannot pass for white.
    auto brushFor = [&](UINT msg, ::HWND control) {
        auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
            Form(), msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(control)));
        LOGBRUSH lb{};
        return brush && GetObjectW(brush, sizeof lb, &lb) ? lb.lbColor : COLORREF(-1);
    };
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetComboBoxInfo(f.combo.Handle(), &info));
    EXPECT_EQ(brushFor(WM_CTLCOLOREDIT, f.combo.Field()), RGB(255, 255, 255));
    // The text's own background is set in the DC apart from the brush; if it were not white, a
    // coloured box would show behind the letters.
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(brushFor(WM_CTLCOLORLISTBOX, info.hwndList), RGB(255, 255, 255));
    ReleaseDC(f.combo.Field(), dc);
    // List1 is left to the system's window colour, which its brush need not be white.
    auto listReply = SendMessageW(Form(), WM_CTLCOLORLISTBOX, 0,
                                  reinterpret_cast<LPARAM>(rt->Window().List1().Handle()));
    EXPECT_NE(reinterpret_cast<HBRUSH>(listReply), nullptr);
    EXPECT_LT(f.combo.Height(), 60) << "the closed box's height, not the open list's";
    EXPECT_GT(f.combo.Height(), 0);
}

using Win32Form = RuntimeTest;

TEST_F(Win32Form, TheShellsCallbackArrivesAsMouseMoveWithTheMessageAsX) {
    std::vector<std::pair<float, float>> moves;
    rt->Me().MouseMove = [&](int, int, float x, float y) { moves.push_back({x, y}); };
    // As the shell posts it for uCallbackMessage 0x200: wParam the icon's number.
    PostMessageW(Form(), WM_MOUSEMOVE, 0, 514);
    PostMessageW(Form(), WM_MOUSEMOVE, 0, 517);
    PumpQueued();
    ASSERT_EQ(moves.size(), 2u);
    // The whole of lParam is 514, so its low word gives x = 514 and its high word y = 0, both
    // passed on without scaling.
    EXPECT_EQ(moves[0], std::make_pair(514.0f, 0.0f));
    EXPECT_EQ(moves[1], std::make_pair(517.0f, 0.0f));
}

TEST_F(Win32Form, IsAToolWindowThatShowsWithoutActivatingAndWithPixelScale) {
    LONG_PTR ex = GetWindowLongPtrW(Form(), GWL_EXSTYLE);
    EXPECT_TRUE(ex & WS_EX_TOOLWINDOW);
    EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
    EXPECT_FALSE(ex & WS_EX_APPWINDOW);
    EXPECT_FALSE(GetWindowLongPtrW(Form(), GWL_STYLE) & WS_CAPTION);
    EXPECT_FALSE(rt->Me().Visible());
    rt->Me().Move(1000, 20, 133, 700);
    EXPECT_EQ(rt->Me().ScaleWidth(), 133) << "no border: the client area is the window";
    EXPECT_EQ(rt->Me().ScaleHeight(), 700);
    ::HWND before = GetForegroundWindow();
    rt->Me().Show();
    EXPECT_TRUE(rt->Me().Visible());
    EXPECT_EQ(GetForegroundWindow(), before);
    // As the form raises it: into the topmost band, shown, without SWP_NOACTIVATE.
    SetWindowPos(Form(), reinterpret_cast<::HWND>(-1) /* HWND_TOPMOST */, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_SHOWWINDOW);
    EXPECT_TRUE(GetWindowLongPtrW(Form(), GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(GetForegroundWindow(), before) << "raised, not activated";
    rt->Me().Hide();
    EXPECT_FALSE(rt->Me().Visible());
}

// Moved to a monitor of another scale, the palette's controls take the font for it: rows and the
// chooser grow with the DPI, and Windows' suggested rectangle is not applied.
TEST_F(Win32Form, TakesTheFontForANewDpiAndKeepsItsPlace) {
    ListBox& list = rt->Window().List1();
    ComboBox& combo = rt->Window().Combo1();
    rt->Me().Move(1000, 20, 133, 700);
    auto rowHeight = [&] { return SendMessageW(list.Handle(), LB_GETITEMHEIGHT, 0, 0); };
    LRESULT before = rowHeight();
    int comboBefore = combo.Height();
    // Unlike the form's place in both position and size, so applying it would show in the checks
    // at the end.
    RECT suggested{0, 0, 50, 50};
    SendMessageW(Form(), WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    // 192 is twice the usual 96 dots per inch, but half as much again is enough, as fonts do not
    // grow exactly in step. Multiplying both sides avoids fractions: a row of 16 must become at
    // least 24.
    EXPECT_GE(rowHeight() * 10, before * 15) << before << " at first";
    EXPECT_GT(combo.Height(), comboBefore);
    // Both controls hold the same font handle, not merely fonts of one size.
    EXPECT_EQ(SendMessageW(combo.Handle(), WM_GETFONT, 0, 0),
              SendMessageW(list.Handle(), WM_GETFONT, 0, 0));
    RECT now{};
    GetWindowRect(Form(), &now);
    EXPECT_EQ(now.left, 1000);
    EXPECT_EQ(now.right - now.left, 133);
}

TEST_F(Win32Form, CanBeActivatedOnlyWhileThePointerIsOverTheChooserAndUntilHidden) {
    auto activatable = [&] { return !(GetWindowLongPtrW(Form(), GWL_EXSTYLE) & WS_EX_NOACTIVATE); };
    ComboBox& combo = rt->Window().Combo1();
    ListBox& list = rt->Window().List1();
    combo.Move(0, 0, 133);
    list.Move(0, combo.Height(), 133, 300);
    rt->Me().Show();
    // The move goes to the control itself, since the form must learn where the pointer is from
    // messages its children receive.
    SendMessageW(combo.Field(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(activatable()) << "over the field";
    SendMessageW(list.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(activatable()) << "over the list, whose clicks paste";
    SendMessageW(combo.Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(120, 5));
    EXPECT_TRUE(activatable()) << "over the button";
    // Hidden while the pointer was last over the button, so it is hiding that must take activation
    // away; no further move arrives to do it.
    rt->Me().Hide();
    EXPECT_FALSE(activatable()) << "hidden";
}

} // namespace
} // namespace runtime::win32::testing
