/*
 * Checks the palette as a state machine with the states waiting, shown, dismissed and paused. Each
 * table row brings the form into a state, delivers one cause through the matching event handler,
 * and compares the desktop calls, the state during each call and the state at the end. In outline,
 * Timer1 shows the palette when the pointer is in the strip at the right edge, and Timer2 records
 * the paste target and returns the palette to waiting once the pointer is out. The later tests
 * cover the edge of that strip, the recorded window and the timers' periods.
 */
#include "tests/form/form_fixture.h"

namespace form_test {
namespace {

enum class Cause {
    Timer1Out,
    Timer1In,
    Timer2Out,
    Timer2In,
    LeftUp,
    RightUp,
    MiddleUp,
    TrayLeft,
    Drop,
    Choose
};

struct Transition {
    const char* name;
    // Given to enter() and compared with state(), so both ends of a row must use the fixture's
    // state names.
    const char* from;
    Cause cause;
    // Calls on the desktop, with the state at each; "$" stands for the palette's handle.
    std::vector<std::pair<std::string, std::string>> calls;
    const char* to;
};

inline void PrintTo(const Transition& c, std::ostream* os) {
    *os << c.name;
}

class Transitions : public FormTest, public testing::WithParamInterface<Transition> {
  protected:
    // The pointer is placed before the handler runs, because a tick reads its position at once.
    // Causes other than the two Out ticks have it inside the strip.
    void cause(Cause c) {
        switch (c) {
        case Cause::Timer1Out:
        case Cause::Timer2Out:
            desktop.cursor.x = kOut;
            break;
        default:
            desktop.cursor.x = kIn;
        }
        switch (c) {
        case Cause::Timer1Out:
        case Cause::Timer1In:
            form->Timer1_Timer();
            break;
        case Cause::Timer2Out:
        case Cause::Timer2In:
            form->Timer2_Timer();
            break;
        case Cause::LeftUp:
            // Without a chosen entry a left click would only dismiss the palette and paste
            // nothing.
            rt.list.SetListIndex(0); // on the entry
            form->List1_MouseUp(1, 0, 5, 5);
            break;
        case Cause::RightUp:
            form->List1_MouseUp(2, 0, 5, 5);
            break;
        case Cause::MiddleUp:
            form->List1_MouseUp(4, 0, 5, 5);
            break;
        case Cause::TrayLeft:
            // A tray click reaches the form as a mouse move, with the event carried in the third
            // argument.
            form->Form_MouseMove(0, 0, 514, 0);
            break;
        case Cause::Drop:
            form->List1_OLEDragDrop({true, u"(new)"});
            break;
        case Cause::Choose:
            rt.combo.Choose(0);
            break;
        }
    }
    // The window handle is known only once a form exists, which is after the table is built. The
    // search starts over after each replacement, so the handle's text must not contain the sign
    // itself.
    std::string expand(std::string s) const {
        for (size_t at; (at = s.find('$')) != std::string::npos;)
            s.replace(at, 1, hwnd());
        return s;
    }
};

TEST_P(Transitions, CallsInOrderThenTheNextState) {
    const Transition& t = GetParam();
    dic("a.dic", "x\r\n");
    load();
    enter(t.from);
    // Drops the calls made while loading and entering the state, so only those of the cause are
    // compared.
    desktop.clear();
    cause(t.cause);
    std::vector<std::pair<std::string, std::string>> expected, actual;
    for (const auto& [call, state] : t.calls)
        expected.emplace_back(expand(call), state);
    for (const auto& c : desktop.calls)
        actual.emplace_back(c.what, c.state);
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(state(), t.to);
}

// Gives the nested braces in the table their type. An empty list means that no desktop call may
// happen.
std::vector<std::pair<std::string, std::string>>
calls(std::initializer_list<std::pair<std::string, std::string>> l) {
    return l;
}

// Timer2 asks for the foreground window at each tick, but only a tick outside the strip changes
// the state. In ShownLeftUp both timers go off first, so no tick can come between the steps. The
// editor then gets the foreground before the clipboard is set and the keys are sent, since
// keystrokes go to whichever window is in front. Key 17 goes down before key 86 and comes up after
// it. A tray click pauses from any other state and goes from paused to waiting.
INSTANTIATE_TEST_SUITE_P(
    Table, Transitions,
    testing::Values(
        Transition{"WaitingTimer1Out", "waiting", Cause::Timer1Out,
                   calls({{"GetCursorPos", "waiting"}, {"SetForegroundWindow(111)", "waiting"}}),
                   "waiting"},
        // SetTopMost comes after the palette is shown and Timer1 is off; the work area is
        // looked at again before the showing.
        Transition{"WaitingTimer1In", "waiting", Cause::Timer1In,
                   calls({{"GetCursorPos", "waiting"},
                          {"SystemParametersInfoA(48,0,0)", "dismissed"},
                          {"SetWindowPos($,-1,0,0,0,0,0x43)", "shown"}}),
                   "shown"},
        Transition{"WaitingTimer2In", "waiting", Cause::Timer2In,
                   calls({{"GetCursorPos", "waiting"}, {"GetForegroundWindow", "waiting"}}),
                   "waiting"},
        Transition{"ShownTimer2In", "shown", Cause::Timer2In,
                   calls({{"GetCursorPos", "shown"}, {"GetForegroundWindow", "shown"}}), "shown"},
        Transition{"DismissedTimer2In", "dismissed", Cause::Timer2In,
                   calls({{"GetCursorPos", "dismissed"}, {"GetForegroundWindow", "dismissed"}}),
                   "dismissed"},
        Transition{"WaitingTimer2Out", "waiting", Cause::Timer2Out,
                   calls({{"GetCursorPos", "waiting"}, {"GetForegroundWindow", "waiting"}}),
                   "waiting"},
        Transition{"ShownTimer2Out", "shown", Cause::Timer2Out,
                   calls({{"GetCursorPos", "shown"}, {"GetForegroundWindow", "shown"}}), "waiting"},
        Transition{"DismissedTimer2Out", "dismissed", Cause::Timer2Out,
                   calls({{"GetCursorPos", "dismissed"}, {"GetForegroundWindow", "dismissed"}}),
                   "waiting"},
        // Timer2 off before SetTopMost; hidden with Timer1 off before the foreground is asked for.
        Transition{"ShownLeftUp", "shown", Cause::LeftUp,
                   calls({{"SetWindowPos($,-2,0,0,0,0,0x43)", "T1=off T2=off shown"},
                          {"SetForegroundWindow(111)", "paused"},
                          {"SetClipboardText", "paused"},
                          {"keybd_event(17,0,0,0)", "paused"},
                          {"keybd_event(86,0,0,0)", "paused"},
                          {"keybd_event(86,0,2,0)", "paused"},
                          {"keybd_event(17,0,2,0)", "paused"}}),
                   "dismissed"},
        Transition{"ShownRightUp", "shown", Cause::RightUp,
                   calls({{"SetWindowPos($,-2,0,0,0,0,0x43)", "shown"},
                          {"SetForegroundWindow(111)", "dismissed"}}),
                   "dismissed"},
        Transition{"ShownMiddleUp", "shown", Cause::MiddleUp, calls({}), "shown"},
        Transition{"WaitingTrayLeft", "waiting", Cause::TrayLeft, calls({}), "paused"},
        Transition{"ShownTrayLeft", "shown", Cause::TrayLeft, calls({}), "paused"},
        Transition{"DismissedTrayLeft", "dismissed", Cause::TrayLeft, calls({}), "paused"},
        Transition{"PausedTrayLeft", "paused", Cause::TrayLeft, calls({}), "waiting"},
        Transition{"ShownDrop", "shown", Cause::Drop, calls({}), "shown"},
        Transition{"ShownChoose", "shown", Cause::Choose, calls({}), "shown"}),
    [](const auto& info) { return info.param.name; });

// Pairs the twips per pixel with the first pixel column inside the strip, which begins 2000 twips
// from the right edge. At 12 that is 15360 - 2000 = 13360 twips: column 1113 lies at 13356 and is
// out, column 1114 at 13368 is in. Rounding to the nearest column would give 1113.
class Threshold : public FormTest, public testing::WithParamInterface<std::pair<double, int>> {};

// At 10 the threshold is a whole column: it is in, the one left of it is out.
TEST_P(Threshold, FirstTickInTheStripShowsThePalette) {
    auto [factor, firstIn] = GetParam();
    dic("a.dic", "");
    desktop.twipsPerPixelX = desktop.twipsPerPixelY = factor;
    desktop.screenWidthTwips = 1280 * factor;
    load();
    desktop.cursor.x = firstIn - 1;
    form->Timer1_Timer();
    EXPECT_EQ(state(), "waiting");
    desktop.cursor.x = firstIn;
    form->Timer1_Timer();
    EXPECT_EQ(state(), "shown");
}

INSTANTIATE_TEST_SUITE_P(Factors, Threshold,
                         testing::Values(std::pair{15.0, 1147}, std::pair{12.0, 1114},
                                         std::pair{10.0, 1080}));

// The strip has no right end, so a display to the right of the main one counts as inside, and
// negative columns are outside.
TEST_F(FormTest, OnlyXCountsAndOtherDisplaysLieInOrOutside) {
    dic("a.dic", "");
    load();
    const std::pair<platform::POINT, bool> table[] = {{{1279, -50}, true}, {{1279, 5000}, true},
                                                      {{1280, 10}, true},  {{4000, 10}, true},
                                                      {{-1, 10}, false},   {{-3000, 10}, false}};
    for (const auto& [p, in] : table) {
        // A row that counts as inside leaves the palette shown, so each row starts from waiting
        // again.
        enter("waiting");
        desktop.cursor = p;
        form->Timer1_Timer();
        EXPECT_EQ(state(), in ? "shown" : "waiting") << p.x << "," << p.y;
    }
}

// Timer2 skips the palette's own window and keeps the last other one, or a paste would go to the
// palette itself.
TEST_F(FormTest, ThePaletteIsNeverItsOwnPasteTargetButNoWindowIsRecorded) {
    dic("a.dic", "");
    load();
    desktop.cursor.x = kIn;
    desktop.foreground = rt.form.window;
    form->Timer2_Timer();
    EXPECT_EQ(form->lngWindowHandleForeground, kEditor);
    // Zero, for no foreground window, does replace the old handle, so a stale target is not kept.
    desktop.foreground = 0;
    form->Timer2_Timer();
    EXPECT_EQ(form->lngWindowHandleForeground, 0);
    desktop.foreground = 222;
    form->Timer2_Timer();
    EXPECT_EQ(form->lngWindowHandleForeground, 222);
}

// The user clicked into the chooser, so the palette was active; leaving hands the focus back.
TEST_F(FormTest, TheFirstTimer1TickAfterLeavingHandsTheFocusBack) {
    dic("a.dic", "");
    load();
    desktop.cursor.x = kIn;
    form->Timer1_Timer();
    // The tick that follows leaves the recorded 111 alone, which is the window Timer1 hands the
    // focus to later.
    desktop.foreground = rt.form.window;
    form->Timer2_Timer();
    desktop.cursor.x = kOut;
    form->Timer2_Timer();
    ASSERT_EQ(state(), "waiting");
    desktop.clear();
    form->Timer1_Timer();
    EXPECT_EQ(desktop.names(),
              (std::vector<std::string>{"GetCursorPos", "SetForegroundWindow(111)"}));
    EXPECT_EQ(desktop.foreground, kEditor);
}

TEST_F(FormTest, AfterAPasteThePaletteStaysAwayWhileThePointerStaysInTheStrip) {
    dic("a.dic", "x\r\n");
    load();
    desktop.cursor.x = kIn;
    form->Timer1_Timer();
    form->List1_MouseUp(1, 0, 1, 1);
    // Ticks inside the strip do not switch Timer1 on, however many come. The pointer has to leave
    // for one tick of Timer2 before coming back shows the palette.
    for (int i = 0; i < 50; ++i)
        form->Timer2_Timer();
    EXPECT_EQ(state(), "dismissed");
    desktop.cursor.x = kOut;
    form->Timer2_Timer();
    desktop.cursor.x = kIn;
    form->Timer1_Timer();
    EXPECT_EQ(state(), "shown");
}

// Timer2 switches Timer1 on at every tick outside the strip; only the first after a showing
// or a click starts a fresh period, the others leave the running one alone.
TEST_F(FormTest, SwitchingOnARunningTimerKeepsItsPeriod) {
    dic("a.dic", "x\r\n");
    load();
    EXPECT_EQ(form->Timer1.Interval(), 100);
    EXPECT_EQ(form->Timer2.Interval(), 1);
    int periods = rt.timer1.periodsStarted;
    desktop.cursor.x = kOut;
    // Timer2 ticks every millisecond and Timer1 needs 100. If each of these ticks restarted
    // Timer1, its period would never run out and the palette would never appear.
    for (int i = 0; i < 5; ++i)
        rt.timer2.Fire();
    EXPECT_EQ(rt.timer1.periodsStarted, periods);
    desktop.cursor.x = kIn;
    rt.timer1.Fire(); // shown
    rt.list.SetListIndex(0);
    form->List1_MouseUp(1, 0, 1, 1); // dismissed
    desktop.cursor.x = kOut;
    // Timer1 has been off since the showing, so this tick starts one period and the next adds
    // none, which gives periods + 1.
    rt.timer2.Fire();
    rt.timer2.Fire();
    EXPECT_EQ(rt.timer1.periodsStarted, periods + 1);
    EXPECT_EQ(state(), "waiting");
}

} // namespace
} // namespace form_test
