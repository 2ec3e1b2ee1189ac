#pragma once

#include "tests/support/form_harness.h"
#include "tray/notifyicondata.h"

#include <cctype>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

// One table for every runtime: while one of our message boxes waits, every event the runtime can
// raise arrives, and nothing runs; once the box is answered, the handler that opened it ends as
// if nothing had come, and once the form is unloaded no event does anything.
namespace gate {

// The handlers that open a box.
enum class Opener { DropQuestion, ExitNotice, LoadError, StartupFailure };
// What can arrive meanwhile: every event the runtime raises, as the user or the system gives it.
enum class Arrival {
    TrayExit,
    TrayPause,
    LeftClick,
    RightClick,
    Drop,
    Choose,
    Enter,
    OpenChooser,
    Ticks
};

inline constexpr Opener kOpeners[] = {Opener::DropQuestion, Opener::ExitNotice, Opener::LoadError,
                                      Opener::StartupFailure};
inline constexpr Arrival kArrivals[] = {
    Arrival::TrayExit, Arrival::TrayPause, Arrival::LeftClick,   Arrival::RightClick, Arrival::Drop,
    Arrival::Choose,   Arrival::Enter,     Arrival::OpenChooser, Arrival::Ticks};

inline const char* NameOf(Opener o) {
    const char* names[] = {"DropQuestion", "ExitNotice", "LoadError", "StartupFailure"};
    return names[static_cast<int>(o)];
}
inline const char* NameOf(Arrival a) {
    const char* names[] = {"TrayExit", "TrayPause", "LeftClick",   "RightClick", "Drop",
                           "Choose",   "Enter",     "OpenChooser", "Ticks"};
    return names[static_cast<int>(a)];
}

struct Case {
    Opener opener;
    Arrival arrival;
};

inline std::vector<Case> AllCases() {
    std::vector<Case> cases;
    for (Opener o : kOpeners)
        for (Arrival a : kArrivals)
            cases.push_back({o, a});
    return cases;
}

inline std::string Name(const testing::TestParamInfo<Case>& info) {
    return std::string(NameOf(info.param.opener)) + "_" + NameOf(info.param.arrival);
}

// A runtime's fixture under the table: Base makes the form on that runtime; the runtime's test
// raises each event as that runtime delivers it, and reads what its shell was given.
template <class Base> class Gate : public Base {
  protected:
    // The event, delivered as far as the form's handlers (or their gate).
    virtual void Raise(Arrival a) = 0;
    // The handler that opens the box: a drop of "y", the tray's exit, choosing b.dic.
    virtual void Open(Opener o) = 0;
    virtual std::size_t ShellCalls() = 0;
    virtual std::vector<tray::Icon> Icons() = 0;

    void Run(const Case& c) {
        std::filesystem::path a = this->folder() / "a.dic";
        if (c.opener != Opener::StartupFailure) {
            this->dic("a.dic", "x\r\n");
            this->dic("b.dic", "b\r\n");
            this->load();
            this->enter("shown");
        }
        // Where a tick would act: outside the strip it hides the shown palette, inside it shows
        // the palette that start-up is leaving hidden.
        this->desktop.cursor.x = c.opener == Opener::StartupFailure ? this->kIn : this->kOut;
        std::size_t shellBefore = 0;
        std::vector<std::string> duringBox;
        std::size_t boxesDuring = 0, shellDuring = 0, iconsDuring = 0;
        std::string bytesDuring, stateDuring;
        bool unloadedDuring = true, opened = false;
        this->onBox = [&] {
            if (std::exchange(opened, true))
                return; // only the opener's box
            this->desktop.clear();
            shellBefore = ShellCalls();
            iconsDuring = Icons().size();
            std::string stateBefore = this->state();
            Raise(c.arrival);
            duringBox = this->desktop.names();
            boxesDuring = this->boxes.size();
            shellDuring = ShellCalls();
            bytesDuring = testing_support::ReadBytes(a);
            unloadedDuring = this->form->Unloaded();
            stateDuring = this->state() == stateBefore ? "unchanged" : this->state();
            if (Icons().size() != iconsDuring)
                stateDuring += ", icons changed";
        };
        if (c.opener == Opener::StartupFailure)
            this->make();
        if (c.opener == Opener::LoadError)
            std::filesystem::remove(this->folder() / "b.dic");
        Open(c.opener);
        ASSERT_TRUE(opened) << "no box";
        EXPECT_TRUE(duringBox.empty()) << duringBox.front();
        EXPECT_EQ(boxesDuring, 1u);
        EXPECT_EQ(shellDuring, shellBefore);
        EXPECT_EQ(bytesDuring, c.opener == Opener::StartupFailure ? "" : "x\r\n");
        EXPECT_FALSE(unloadedDuring);
        EXPECT_EQ(stateDuring, "unchanged");

        // Answered, the opener ends as if nothing had come meanwhile. A tray exit under the
        // question was dropped, not kept for later.
        ASSERT_EQ(this->boxes.size(), 1u);
        std::string bytes = c.opener == Opener::StartupFailure ? "" : "x\r\n";
        switch (c.opener) {
        case Opener::DropQuestion:
            EXPECT_EQ(testing_support::ReadBytes(a), "x\r\ny\r\n");
            EXPECT_EQ(this->items(), (std::vector<std::u16string>{u"x", u"y"}));
            EXPECT_FALSE(this->form->Unloaded());
            EXPECT_EQ(Icons().size(), 1u);
            bytes = "x\r\ny\r\n";
            break;
        case Opener::ExitNotice:
        case Opener::StartupFailure:
            EXPECT_TRUE(this->form->Unloaded());
            EXPECT_TRUE(Icons().empty());
            EXPECT_EQ(testing_support::ReadBytes(a), bytes);
            break;
        case Opener::LoadError:
            EXPECT_TRUE(this->items().empty());
            EXPECT_FALSE(this->form->Unloaded());
            EXPECT_EQ(Icons().size(), 1u);
            break;
        }

        // Afterwards the ticks run again, and after Unload nothing does.
        this->desktop.clear();
        std::size_t shellAfter = ShellCalls();
        Raise(Arrival::Ticks);
        if (this->form->Unloaded()) {
            EXPECT_TRUE(this->desktop.names().empty()) << this->desktop.names().front();
            EXPECT_EQ(ShellCalls(), shellAfter);
        } else {
            EXPECT_EQ(this->state(), "waiting");
        }
        EXPECT_EQ(this->boxes.size(), 1u);
        EXPECT_EQ(testing_support::ReadBytes(a), bytes);
    }

    // Once the form is unloaded, no event does anything, whatever the loop still delivers.
    void RunAfterUnload() {
        this->dic("a.dic", "x\r\n");
        this->load();
        this->enter("shown");
        Raise(Arrival::TrayExit);
        ASSERT_TRUE(this->form->Unloaded());
        std::size_t boxesAfter = this->boxes.size(), shellAfter = ShellCalls();
        for (Arrival arrival : kArrivals) {
            this->desktop.clear();
            Raise(arrival);
            EXPECT_TRUE(this->desktop.names().empty()) << NameOf(arrival);
        }
        EXPECT_EQ(this->boxes.size(), boxesAfter);
        EXPECT_EQ(ShellCalls(), shellAfter);
        EXPECT_TRUE(Icons().empty());
        EXPECT_EQ(testing_support::ReadBytes(this->folder() / "a.dic"), "x\r\n");
    }
};

} // namespace gate
