/*
 * Runs the shared gate table on the recording runtime. Run picks an opener and an arrival; Open
 * triggers the handler that shows a box, and Raise fires the second event from inside that box.
 * ShellCalls and Icons let the table compare the shell before and after.
 */
#include "tests/form/form_fixture.h"
#include "tests/form/gate_table.h"

namespace form_test {
namespace {

// The table over the recording runtime: each event raised as the runtime's control would.
class FakeGate : public gate::Gate<FormTest> {
  protected:
    // The tray's events reach the form as mouse moves whose third argument tells them apart: 517
    // for exit, 514 for pause.
    void Raise(gate::Arrival a) override {
        switch (a) {
        case gate::Arrival::TrayExit:
            rt.form.MouseMove(0, 0, 517, 0);
            break;
        case gate::Arrival::TrayPause:
            rt.form.MouseMove(0, 0, 514, 0);
            break;
        case gate::Arrival::LeftClick:
            rt.list.Click(0, 1);
            break;
        case gate::Arrival::RightClick:
            rt.list.Click(0, 2);
            break;
        case gate::Arrival::Drop:
            rt.list.OLEDragDrop({true, u"z"});
            break;
        case gate::Arrival::Choose:
            rt.combo.Choose(0);
            break;
        case gate::Arrival::Enter:
            rt.combo.PressEnter();
            break;
        case gate::Arrival::OpenChooser:
            rt.combo.Open();
            break;
        case gate::Arrival::Ticks:
            // Both timers fire, so a tick is tried whether the palette is shown or hidden.
            rt.timer1.Fire();
            rt.timer2.Fire();
            break;
        }
    }
    void Open(gate::Opener o) override {
        switch (o) {
        case gate::Opener::DropQuestion:
            rt.list.OLEDragDrop({true, u"y"});
            break;
        case gate::Opener::ExitNotice:
            rt.form.MouseMove(0, 0, 517, 0);
            break;
        case gate::Opener::LoadError:
            // Row 1 is b.dic, which Run deletes just before this, so the choice fails to load.
            rt.combo.Choose(1);
            break;
        case gate::Opener::StartupFailure:
            // Run has only called make() by now, so start-up happens here with no dictionary
            // written.
            form->Form_Load();
            break;
        }
    }
    std::size_t ShellCalls() override { return shell.calls.size(); }
    std::vector<tray::Icon> Icons() override { return shell.icons(); }
};

class FakeGateTable : public FakeGate, public testing::WithParamInterface<gate::Case> {};

TEST_P(FakeGateTable, NothingRunsWhileABoxWaitsAndTheOpenerEndsAsAlone) {
    Run(GetParam());
}
// Four openers times nine arrivals give 36 cases, named like DropQuestion_TrayExit.
INSTANTIATE_TEST_SUITE_P(Table, FakeGateTable, testing::ValuesIn(gate::AllCases()), gate::Name);

TEST_F(FakeGate, NoEventRunsAfterUnload) {
    RunAfterUnload();
}

} // namespace
} // namespace form_test
