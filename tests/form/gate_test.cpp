#include "tests/form/form_fixture.h"

#include <cctype>
#include <filesystem>
#include <utility>

namespace form_test {
namespace {

// What can happen while one of our message boxes waits: every event the runtime can raise.
struct Arrival {
    const char* name;
    void (*raise)(runtime::fake::FakeRuntime&);
};
const Arrival kArrivals[] = {
    {"tray exit", [](runtime::fake::FakeRuntime& rt) { rt.form.MouseMove(0, 0, 517, 0); }},
    {"tray pause", [](runtime::fake::FakeRuntime& rt) { rt.form.MouseMove(0, 0, 514, 0); }},
    {"left click", [](runtime::fake::FakeRuntime& rt) { rt.list.Click(0, 1); }},
    {"right click", [](runtime::fake::FakeRuntime& rt) { rt.list.Click(0, 2); }},
    {"drop",
     [](runtime::fake::FakeRuntime& rt) {
         rt.list.OLEDragDrop({true, u"z"});
     }},
    {"choose", [](runtime::fake::FakeRuntime& rt) { rt.combo.Choose(0); }},
    {"Enter", [](runtime::fake::FakeRuntime& rt) { rt.combo.PressEnter(); }},
    {"open the chooser", [](runtime::fake::FakeRuntime& rt) { rt.combo.Open(); }},
    {"ticks",
     [](runtime::fake::FakeRuntime& rt) {
         rt.timer1.Fire();
         rt.timer2.Fire();
     }},
};

// The handlers that open a box, and what the form holds once it is answered.
enum class Opener { DropQuestion, ExitNotice, LoadError };

struct GateCase {
    Opener opener;
    Arrival arrival;
};

std::string Name(const testing::TestParamInfo<GateCase>& info) {
    const char* opener[] = {"DropQuestion", "ExitNotice", "LoadError"};
    std::string n = std::string(opener[static_cast<int>(info.param.opener)]) + "_";
    for (const char* c = info.param.arrival.name; *c; ++c)
        n += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
    return n;
}

class Gate : public FormTest, public testing::WithParamInterface<GateCase> {};

TEST_P(Gate, NothingRunsWhileABoxWaitsAndTheOpenerEndsAsAlone) {
    const GateCase& c = GetParam();
    dic("a.dic", "x\r\n");
    dic("b.dic", "b\r\n");
    load();
    enter("shown");
    std::size_t shellBefore = shell.calls.size();
    std::vector<std::string> duringBox;
    std::size_t boxesDuring = 0, shellDuring = 0;
    std::string bytesDuring, stateDuring;
    bool unloadedDuring = true;
    bool opened = false;
    onBox = [&] {
        if (std::exchange(opened, true))
            return; // only the opener's box
        desktop.clear();
        std::string stateBefore = state();
        c.arrival.raise(rt);
        duringBox = desktop.names();
        boxesDuring = boxes.size();
        shellDuring = shell.calls.size();
        bytesDuring = ReadBytes(folder() / "a.dic");
        unloadedDuring = form->Unloaded();
        stateDuring = state() == stateBefore ? "unchanged" : state();
    };
    switch (c.opener) {
    case Opener::DropQuestion:
        rt.list.OLEDragDrop({true, u"y"});
        break;
    case Opener::ExitNotice:
        rt.form.MouseMove(0, 0, 517, 0);
        break;
    case Opener::LoadError:
        std::filesystem::remove(folder() / "b.dic");
        rt.combo.Choose(1);
        break;
    }
    EXPECT_TRUE(duringBox.empty()) << duringBox.front();
    EXPECT_EQ(boxesDuring, 1u);
    EXPECT_EQ(shellDuring, shellBefore);
    EXPECT_EQ(bytesDuring, "x\r\n");
    EXPECT_FALSE(unloadedDuring);
    EXPECT_EQ(stateDuring, "unchanged");

    // Answered, the opener ends as if nothing had come meanwhile.
    ASSERT_EQ(boxes.size(), 1u);
    switch (c.opener) {
    case Opener::DropQuestion:
        EXPECT_EQ(ReadBytes(folder() / "a.dic"), "x\r\ny\r\n");
        EXPECT_EQ(items(), (std::vector<std::u16string>{u"x", u"y"}));
        EXPECT_FALSE(form->Unloaded());
        break;
    case Opener::ExitNotice:
        EXPECT_TRUE(form->Unloaded());
        EXPECT_EQ(ReadBytes(folder() / "a.dic"), "x\r\n");
        break;
    case Opener::LoadError:
        EXPECT_TRUE(items().empty());
        EXPECT_FALSE(form->Unloaded());
        break;
    }
}

std::vector<GateCase> AllCases() {
    std::vector<GateCase> cases;
    for (Opener o : {Opener::DropQuestion, Opener::ExitNotice, Opener::LoadError})
        for (const Arrival& a : kArrivals)
            cases.push_back({o, a});
    return cases;
}
INSTANTIATE_TEST_SUITE_P(Table, Gate, testing::ValuesIn(AllCases()), Name);

// Once the form is unloaded, no event does anything, whatever the loop still delivers.
TEST_F(FormTest, NoEventRunsAfterUnload) {
    dic("a.dic", "x\r\n");
    load();
    enter("shown");
    rt.form.MouseMove(0, 0, 517, 0);
    ASSERT_TRUE(form->Unloaded());
    std::size_t boxesAfter = boxes.size(), shellAfter = shell.calls.size();
    for (const Arrival& a : kArrivals) {
        desktop.clear();
        a.raise(rt);
        EXPECT_TRUE(desktop.names().empty()) << a.name;
    }
    EXPECT_EQ(boxes.size(), boxesAfter);
    EXPECT_EQ(shell.calls.size(), shellAfter);
    EXPECT_EQ(ReadBytes(folder() / "a.dic"), "x\r\n");
}

} // namespace
} // namespace form_test
