/*
 * Runs the form's start-up against a faked desktop, tray and message box, and checks what it
 * leaves behind. A test first prepares the dictionary folder and the fakes, because make() only
 * builds the form and Form_Load then does the work in one go. The outcomes are a hidden palette
 * waiting with its timers, a silent end when an earlier copy runs, or one failure box and an
 * unload. Two tables vary the screen geometry and the cause of failure; the last tests look at
 * which files the chooser offers and which one is read.
 */
#include "tests/form/form_fixture.h"

namespace form_test {
namespace {

// The prompt of the start-up failure box, the same whichever step failed.
const std::u16string kFailure = u"フォーム初期化エラーのため終了します";

TEST_F(FormTest, LoadCallsTheDesktopInOrderAndEndsWaitingWithTheFocusHandedBack) {
    dic("a.dic", "x\r\n");
    make();
    size_t trayCallsAtSpi = 99;
    // The probe runs at each desktop call and its result is kept in that call's state. Here it
    // gives the number of tray calls so far, which places the tray icon among the desktop calls
    // although the two fakes keep separate logs.
    desktop.probe = [&] { return std::to_string(shell.calls.size()); };
    form->Form_Load();
    std::vector<std::string> expected = {"GetForegroundWindow", "SystemParametersInfoA(48,0,0)",
                                         "GetSystemMetrics(4)", "SetForegroundWindow(111)"};
    EXPECT_EQ(desktop.names(), expected);
    trayCallsAtSpi = std::stoul(desktop.calls[1].state);
    EXPECT_EQ(std::stoul(desktop.calls[0].state),
              0u);                 // the icon comes after the earlier-copy check
    EXPECT_EQ(trayCallsAtSpi, 1u); // and before the work area is read
    ASSERT_EQ(shell.icons().size(), 1u);
    EXPECT_EQ(shell.icons()[0].tip, u"顔文字もこりえ動作中");
    EXPECT_EQ(shell.icons()[0].icon, form->Picture1.Picture);
    EXPECT_EQ(shell.icons()[0].owner, rt.form.window);
    EXPECT_EQ(form->lngWindowHandleForeground, kEditor);
    EXPECT_FALSE(form->Unloaded());
    EXPECT_TRUE(boxes.empty());
    // From here on the probe names the palette's state again.
    desktop.probe = [this] { return state(); };
    EXPECT_EQ(state(), "waiting");
    // Placed once, the chooser brought to the front, hidden at the end; nothing shown.
    EXPECT_EQ(rt.log, (std::vector<std::string>{"Move(1147,18,133,758)", "Combo1.ZOrder", "Hide"}));
}

// One screen set-up and the placement expected from it. The form's own properties are in twips,
// while pixels holds x, y, width and height as the window receives them.
struct GeometryCase {
    const char* name;
    // Twips per pixel, used for both axes; it need not be a whole number.
    double factor;
    platform::RECT workArea;
    int caption;
    float height, width, left, top; // twips
    runtime::fake::Rect pixels;
};

inline void PrintTo(const GeometryCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadGeometry : public FormTest, public testing::WithParamInterface<GeometryCase> {};

// The width is 2000 twips at any factor, and the left edge is counted from the full screen width,
// not from the work area. Only the top and the height follow the work area, less one caption
// height.
TEST_P(LoadGeometry, PaletteFillsTheWorkAreaBelowOneCaptionAtTheRightEdge) {
    const GeometryCase& g = GetParam();
    dic("a.dic", "x\r\n");
    desktop.twipsPerPixelX = desktop.twipsPerPixelY = g.factor;
    desktop.screenWidthTwips = 1280 * g.factor;
    desktop.workArea = g.workArea;
    desktop.captionHeight = g.caption;
    load();
    EXPECT_FALSE(form->Unloaded());
    EXPECT_FLOAT_EQ(form->Height, g.height);
    EXPECT_FLOAT_EQ(form->Width, g.width);
    EXPECT_FLOAT_EQ(form->Left, g.left);
    EXPECT_FLOAT_EQ(form->Top, g.top);
    EXPECT_EQ(placed(), g.pixels);
    // The chooser keeps its fixed height at the top and the list takes what remains, so the two
    // fill the palette without a gap or an overlap.
    const int combo = runtime::fake::FakeComboBox::kHeight;
    EXPECT_EQ(rt.combo.place, (runtime::fake::Rect{0, 0, g.pixels.width, combo}));
    EXPECT_EQ(rt.list.place,
              (runtime::fake::Rect{0, combo, g.pixels.width, g.pixels.height - combo}));
}

// In f15 the left edge is 19200 - 2000 = 17200 twips, and 17200 / 15 = 1146.67 gives column 1147.
// With a fractional factor the vertical values use it rounded and the horizontal ones use it as it
// is. In f9_6 the top is 18 * 10 = 180 twips and still lands on row 18, while the width is 2000 /
// 9.6 = 208 pixels. TaskBarAtTheRight keeps column 1147 although its work area ends at 1200.
INSTANTIATE_TEST_SUITE_P(Table, LoadGeometry,
                         testing::Values(GeometryCase{"f15",
                                                      15,
                                                      {0, 0, 1280, 776},
                                                      18,
                                                      (776 - 18) * 15.f,
                                                      2000,
                                                      1280 * 15 - 2000.f,
                                                      270,
                                                      runtime::fake::Rect{1147, 18, 133, 758}},
                                         GeometryCase{"TaskBarAtTheTop",
                                                      15,
                                                      {0, 30, 1280, 800},
                                                      18,
                                                      (800 - 30 - 18) * 15.f,
                                                      2000,
                                                      1280 * 15 - 2000.f,
                                                      720,
                                                      runtime::fake::Rect{1147, 48, 133, 752}},
                                         GeometryCase{"TaskBarAtTheRight",
                                                      15,
                                                      {0, 0, 1200, 800},
                                                      18,
                                                      (800 - 18) * 15.f,
                                                      2000,
                                                      1280 * 15 - 2000.f,
                                                      270,
                                                      runtime::fake::Rect{1147, 18, 133, 782}},
                                         GeometryCase{"f13_09",
                                                      13.09,
                                                      {0, 0, 1280, 776},
                                                      18,
                                                      (776 - 18) * 13.f,
                                                      2000,
                                                      float(1280 * 13.09) - 2000.f,
                                                      18 * 13.f,
                                                      runtime::fake::Rect{1127, 18, 153, 758}},
                                         GeometryCase{"f9_6",
                                                      9.6,
                                                      {0, 0, 1280, 776},
                                                      18,
                                                      (776 - 18) * 10.f,
                                                      2000,
                                                      float(1280 * 9.6) - 2000.f,
                                                      180,
                                                      runtime::fake::Rect{1072, 18, 208, 758}}),
                         [](const auto& info) { return info.param.name; });

// The check for an earlier copy must come before the tray icon and the work area; only the
// foreground window has been asked for by then. This end is no failure, hence exit code 0 and no
// box.
TEST_F(FormTest, AnEarlierCopyEndsTheNewOneWithoutATrace) {
    dic("a.dic", "x\r\n");
    instance = {platform::InstanceCheck::Earlier, {}};
    make().Form_Load();
    EXPECT_TRUE(form->Unloaded());
    EXPECT_EQ(form->ExitCode(), 0);
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_FALSE(rt.form.visible);
    EXPECT_EQ(rt.form.unloads, 1);
    EXPECT_EQ(desktop.names(), std::vector<std::string>{"GetForegroundWindow"});
}

struct FailureCase {
    const char* name;
    std::function<void(FormTest&)> setUp;
};

inline void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class LoadFailure : public FormTest, public testing::WithParamInterface<FailureCase> {
    friend struct FailureSetUps;
};

// The set-ups live outside the fixture so that the table can name them. The cast is valid because
// only LoadFailure tests run these cases, and friendship with LoadFailure gives access through a
// LoadFailure object, not through a plain FormTest.
struct FailureSetUps {
    static void noFolder(FormTest& t) { fs::remove_all(static_cast<LoadFailure&>(t).folder()); }
    // With no dictionary listed, start-up tries the chooser's initial text as a file name. No such
    // file exists here, so the read fails.
    static void onlyReadme(FormTest& t) { static_cast<LoadFailure&>(t).dic("readme.txt", "x"); }
    // The folder is fine here, so the failed instance check alone must stop the start.
    static void noLock(FormTest& t) {
        auto& f = static_cast<LoadFailure&>(t);
        f.dic("a.dic", "x\r\n");
        f.instance = {platform::InstanceCheck::Failed, "cannot lock"};
    }
    // At 15 twips a pixel the height would be (200000000 - 18) * 15 = 2999999730 twips, beyond the
    // 2147483647 a 32-bit signed integer holds. Start-up has to fail rather than place a palette
    // of a wrapped size.
    static void overflow(FormTest& t) {
        auto& f = static_cast<LoadFailure&>(t);
        f.dic("a.dic", "x\r\n");
        f.desktop.workArea = {0, 0, 1280, 200000000};
    }
};

// An empty icon list would also pass if no icon had been added, so the last tray call is checked
// to be the removal. Both timers must be off, or a later tick would act on a form that is gone.
TEST_P(LoadFailure, ReportsOnceRemovesTheIconAndEnds) {
    GetParam().setUp(*this);
    make().Form_Load();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, kFailure);
    EXPECT_EQ(boxes[0].buttons, 0x10);
    EXPECT_EQ(boxes[0].title, u"顔文字");
    EXPECT_TRUE(shell.icons().empty());
    ASSERT_FALSE(shell.calls.empty());
    EXPECT_EQ(shell.calls.back().first, tray::NIM_DELETE);
    EXPECT_TRUE(form->Unloaded());
    EXPECT_NE(form->ExitCode(), 0);
    EXPECT_FALSE(form->Timer1.Enabled());
    EXPECT_FALSE(form->Timer2.Enabled());
    EXPECT_EQ(rt.form.unloads, 1);
}

INSTANTIATE_TEST_SUITE_P(Table, LoadFailure,
                         testing::Values(FailureCase{"NoFolder", FailureSetUps::noFolder},
                                         FailureCase{"OnlyReadme", FailureSetUps::onlyReadme},
                                         FailureCase{"Overflow", FailureSetUps::overflow},
                                         // Never a second copy beside the first.
                                         FailureCase{"NoLock", FailureSetUps::noLock}),
                         [](const auto& info) { return info.param.name; });

TEST_F(FormTest, AnUnreadableFirstDictionaryTakesTheFailurePath) {
    dic("a.dic", "x\r\n");
#ifdef _WIN32
    // Stays in scope to the end of the test, so the file is still held while Form_Load tries to
    // read it.
    testing_support::HeldWithoutSharing held(folder() / "a.dic");
    ASSERT_TRUE(held.ok());
    make().Form_Load();
    EXPECT_TRUE(form->Unloaded());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, kFailure);
    EXPECT_TRUE(shell.icons().empty());
#else
    // A privileged user can read the file despite its permissions, so the load runs without
    // privileges, and the checks are joined into the one result the helper passes back.
    fs::permissions(folder() / "a.dic", fs::perms::none);
    EXPECT_TRUE(testing_support::AsUnprivileged([this] {
        make().Form_Load();
        return form->Unloaded() && boxes.size() == 1 && boxes[0].prompt == kFailure &&
               shell.icons().empty();
    }));
#endif
}

// The files are made out of order to show that the chooser sorts them. File1 keeps every file of
// the folder, the chooser only the dictionaries, and a last line without a line end still counts
// as an entry.
TEST_F(FormTest, ChooserListsTheDictionariesInOrderAndTheFirstIsLoaded) {
    dic("b.dic", "b1\r\n");
    dic("a.dic", "a1\r\na2");
    dic("readme.txt", "r\r\n");
    load();
    ASSERT_EQ(form->Combo1.ListCount(), 2);
    EXPECT_EQ(form->Combo1.List(0), u"a.dic");
    EXPECT_EQ(form->Combo1.List(1), u"b.dic");
    EXPECT_EQ(form->Combo1.Text(), u"a.dic");
    EXPECT_EQ(form->DicName, u"a.dic");
    EXPECT_EQ(items(), (std::vector<std::u16string>{u"a1", u"a2"}));
    EXPECT_EQ(form->File1, (std::vector<std::string>{"a.dic", "b.dic", "readme.txt"}));
}

// An empty file is a valid dictionary; only one that cannot be read ends the start.
TEST_F(FormTest, AnEmptyFirstDictionaryLoadsAnEmptyList) {
    dic("a.dic", "");
    load();
    EXPECT_FALSE(form->Unloaded());
    EXPECT_TRUE(items().empty());
    EXPECT_TRUE(boxes.empty());
}

// Nothing is selected when the chooser is empty, so its text stays Combo1 and becomes the name to
// read. A file of that name lets the load succeed where the OnlyReadme case fails.
TEST_F(FormTest, WithoutDictionariesTheChooserKeepsItsInitialText) {
    dic("Combo1", "c\r\n"); // the start-up read then finds this file
    load();
    EXPECT_EQ(form->Combo1.ListCount(), 0);
    EXPECT_EQ(form->DicName, u"Combo1");
    EXPECT_EQ(items(), std::vector<std::u16string>{u"c"});
}

} // namespace
} // namespace form_test

namespace form_test {
namespace {

#ifndef _WIN32
// A dictionary named in Shift_JIS bytes, as unpacking a Windows archive leaves it, beside one
// named in UTF-8: it shows decoded, starts the program, takes drops and can be chosen again.
TEST_F(FormTest, AShiftJisNamedDictionaryIsUsedByItsOwnBytes) {
    // The byte 0x93 cannot begin a UTF-8 character, so the name has to be decoded as Shift_JIS.
    // The drop below must reach the file under these bytes, not under a UTF-8 spelling of the
    // shown name.
    const std::string sjis = "\x93\xAE\x95\xA8.dic"; // 動物.dic
    dic(sjis, "s\r\n");
    dic("基本.dic", "u\r\n");
    load();
    ASSERT_FALSE(form->Unloaded());
    ASSERT_EQ(form->Combo1.ListCount(), 2);
    EXPECT_EQ(form->Combo1.List(0), u"動物.dic");
    EXPECT_EQ(form->Combo1.List(1), u"基本.dic");
    EXPECT_EQ(items(), std::vector<std::u16string>{u"s"});
    form->List1_OLEDragDrop({true, u"t"});
    EXPECT_EQ(ReadBytes(folder() / sjis), "s\r\nt\r\n");
    // Choosing the other dictionary and coming back reads the file again, so the dropped entry
    // seen then comes from the disk.
    rt.combo.Choose(1);
    EXPECT_EQ(items(), std::vector<std::u16string>{u"u"});
    rt.combo.Choose(0);
    EXPECT_EQ(items(), (std::vector<std::u16string>{u"s", u"t"}));
    // A typed name still makes a UTF-8 one.
    rt.combo.SetText(u"新.dic");
    form->List1_OLEDragDrop({true, u"n"});
    EXPECT_EQ(ReadBytes(folder() / testing_support::PathOf("新.dic")), "n\r\n");
}
#endif

} // namespace
} // namespace form_test
