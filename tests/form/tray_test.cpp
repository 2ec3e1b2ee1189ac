/*
 * Drives the form through its mouse-move handler, where the x value carries the tray message: 514
 * toggles the pause and 517 ends the program after a notice. Each test writes an empty dictionary,
 * loads the form, brings it to a named state and then sends one or more x values. The results are
 * read from the resulting state, the fake shell's recorded calls and icons, the recorded boxes and
 * the unload count.
 */
#include "tests/form/form_fixture.h"

namespace form_test {
namespace {

const std::u16string kRunning = u"顔文字もこりえ動作中";
const std::u16string kPaused = u"顔文字もこりえ一時停止中";

struct PauseCase {
    const char* from;
    const char* to;
    // Whether the icon shown after the click must be the paused one, so it describes `to` and not
    // `from`.
    bool paused;
};

inline void PrintTo(const PauseCase& c, std::ostream* os) {
    *os << c.from;
}

class PauseResume : public FormTest, public testing::WithParamInterface<PauseCase> {};

TEST_P(PauseResume, LeftReleaseOnTheIcon) {
    const PauseCase& c = GetParam();
    dic("a.dic", "");
    load();
    enter(c.from);
    // Drops the calls recorded while loading and entering the state, so the two counted below come
    // from the click alone.
    shell.calls.clear();
    form->Form_MouseMove(0, 0, 514, 0);
    EXPECT_EQ(state(), c.to);
    // An assertion that stops the test, because the next lines index both calls. The icon is
    // replaced by a delete followed by an add, leaving one.
    ASSERT_EQ(shell.calls.size(), 2u);
    EXPECT_EQ(shell.calls[0].first, tray::NIM_DELETE);
    EXPECT_EQ(shell.calls[1].first, tray::NIM_ADD);
    ASSERT_EQ(shell.icons().size(), 1u);
    EXPECT_EQ(shell.icons()[0].tip, c.paused ? kPaused : kRunning);
    EXPECT_EQ(shell.icons()[0].icon, c.paused ? form->Picture2.Picture : form->Picture1.Picture);
    EXPECT_EQ(shell.icons()[0].callback, 0x200u);
}

// The three unpaused states all lead to "paused", but resuming leads to "waiting", whichever state
// came before the pause.
INSTANTIATE_TEST_SUITE_P(States, PauseResume,
                         testing::Values(PauseCase{"waiting", "paused", true},
                                         PauseCase{"shown", "paused", true},
                                         PauseCase{"dismissed", "paused", true},
                                         PauseCase{"paused", "waiting", false}),
                         [](const auto& info) { return std::string(info.param.from); });

TEST_F(FormTest, OtherNumbersAndPointerMotionChangeNothing) {
    dic("a.dic", "");
    load();
    enter("shown");
    shell.calls.clear();
    // The fractions sit near the two commands without reaching them: 513.4 rounds to 513 and 517.6
    // to 518. The last value is far beyond the range of a 32-bit int.
    for (float x : {512.f, 513.f, 515.f, 516.f, 518.f, 519.f, 520.f, 521.f, 513.4f, 517.6f, 1e12f})
        form->Form_MouseMove(0, 0, x, 0);
    for (int x = 0; x <= 133; ++x)
        form->Form_MouseMove(1, 0, float(x), 300);
    EXPECT_TRUE(shell.calls.empty());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(state(), "shown");
    form->Form_MouseMove(0, 0, 514.4f, 0); // rounds to 514
    EXPECT_EQ(state(), "paused");
}

class Exit : public FormTest, public testing::WithParamInterface<const char*> {};

TEST_P(Exit, RightReleaseGivesNoticeRemovesTheIconAndEndsOnce) {
    dic("a.dic", "");
    load();
    if (std::string(GetParam()) == "paused")
        form->Form_MouseMove(0, 0, 514, 0); // paused through the icon, so the paused icon shows
    else
        enter(GetParam());
    ASSERT_EQ(state(), GetParam());
    // A second exit arrives while the notice is open.
    onBox = [this] { form->Form_MouseMove(0, 0, 517, 0); };
    shell.calls.clear();
    form->Form_MouseMove(0, 0, 517, 0);
    // Still one box, although the second exit arrived while the first notice was open.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].prompt, u"終了します");
    EXPECT_EQ(boxes[0].buttons, 0);
    EXPECT_EQ(boxes[0].title, u"顔文字もこりえ");
    ASSERT_EQ(shell.calls.size(), 1u);
    EXPECT_EQ(shell.calls[0].first, tray::NIM_DELETE);
    EXPECT_TRUE(shell.icons().empty());
    EXPECT_TRUE(form->Unloaded());
    EXPECT_EQ(form->ExitCode(), 0);
    EXPECT_EQ(rt.form.unloads, 1);
}

INSTANTIATE_TEST_SUITE_P(States, Exit, testing::Values("waiting", "shown", "dismissed", "paused"),
                         [](const auto& info) { return std::string(info.param); });

// The form's own MouseMove event, raised by the runtime for the icon's messages and for the
// pointer over the palette, is Form_MouseMove.
TEST_F(FormTest, TheFormsMouseMoveEventIsTheTrayCommand) {
    dic("a.dic", "");
    load();
    // Goes through the runtime's event and not the handler, so it also covers the connection
    // between them.
    rt.form.MouseMove(0, 0, 514, 0);
    EXPECT_EQ(state(), "paused");
    rt.form.MouseMove(0, 0, 517, 0);
    EXPECT_TRUE(form->Unloaded());
    EXPECT_EQ(rt.form.unloads, 1);
}

} // namespace
} // namespace form_test
