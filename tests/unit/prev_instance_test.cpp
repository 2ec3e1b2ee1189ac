/*
 * Claims displays through PrevInstanceLock under many arrangements of folders and environment
 * variables, and checks who gets the claim, where the lock lies and what is refused. A case's
 * setup runs in a forked child before the first claim, because the variables and folders it leaves
 * decide the outcome. The child folds its checks into one bool and passes it back as the exit
 * status, so a failure tells the parent that a condition was false, not which one.
 */
#include "platform/prev_instance.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;
using platform::InstanceCheck;
using platform::PrevInstanceLock;

// Each case runs in a child of its own: the claim lasts as long as the process, and the
// environment is the case's.
bool InChild(const std::function<bool()>& f) {
    pid_t pid = ::fork();
    // _exit skips exit handlers and the flushing of buffers copied from the parent, so the child
    // neither prints the test output twice nor runs the parent's clean-up.
    if (pid == 0)
        ::_exit(f() ? 0 : 1);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct LockCase {
    const char* name;
    std::function<void(const fs::path& root)> setUp; // XDG_RUNTIME_DIR, HOME, ... under root
    // Left empty in the cases that fail, which return before it is read.
    const char* lockDir;                             // where the lock is, relative to root
    bool fails;
};

void PrintTo(const LockCase& c, std::ostream* os) {
    *os << c.name;
}

// The mode is set by chmod afterwards because creation goes through the umask: with umask 022, a
// folder asked for as 0777 would come out as 0755. Parents made on the way keep their default
// mode.
void folder(const fs::path& p, unsigned mode) {
    fs::create_directories(p);
    ::chmod(p.c_str(), mode);
}

class Lock : public testing::TestWithParam<LockCase> {
  protected:
    testing_support::TempDir root;
};

TEST_P(Lock, TheFirstCopyHoldsItAndTheNextIsAnEarlierOne) {
    const LockCase& c = GetParam();
    const fs::path r = root.path();
    EXPECT_TRUE(InChild([&] {
        ::unsetenv("XDG_RUNTIME_DIR");
        ::unsetenv("XDG_CACHE_HOME");
        ::setenv("HOME", (r / "home").c_str(), 1);
        folder(r / "home", 0755);
        c.setUp(r);
        InstanceCheck first = PrevInstanceLock(":5");
        if (c.fails)
            return first.state == InstanceCheck::Failed && !first.cause.empty() &&
                   PrevInstanceLock(":5").state == InstanceCheck::Failed;
        // ":5.0" is screen 0 of display ":5", so it must meet the first claim, while ":6" is
        // another display and gets its own. The lock's file name carries the display without the
        // screen.
        InstanceCheck second = PrevInstanceLock(":5.0");
        InstanceCheck other = PrevInstanceLock(":6");
        struct stat st {};
        // The mask 077 picks the bits of group and others: 0700 leaves 0, while 0755 would leave
        // 055 and fail.
        return first.state == InstanceCheck::First && second.state == InstanceCheck::Earlier &&
               other.state == InstanceCheck::First &&
               fs::exists(r / c.lockDir / "mokorie-:5.lock") &&
               ::stat((r / c.lockDir).c_str(), &st) == 0 && (st.st_mode & 077) == 0;
    }));
}

INSTANTIATE_TEST_SUITE_P(
    Table, Lock,
    testing::Values(
        LockCase{"RuntimeFolder",
                 [](const fs::path& r) {
                     folder(r / "run", 0700);
                     ::setenv("XDG_RUNTIME_DIR", (r / "run").c_str(), 1);
                 },
                 "run", false},
        // A runtime folder that others may write is no place for the claim.
        LockCase{"SharedRuntimeFolderIsPassedOver",
                 [](const fs::path& r) {
                     folder(r / "shared", 01777);
                     ::setenv("XDG_RUNTIME_DIR", (r / "shared").c_str(), 1);
                 },
                 "home/.cache/mokorie", false},
        LockCase{"RelativeRuntimeFolderIsPassedOver",
                 [](const fs::path&) { ::setenv("XDG_RUNTIME_DIR", "run", 1); },
                 "home/.cache/mokorie", false},
        LockCase{"NoRuntimeFolder", [](const fs::path&) {}, "home/.cache/mokorie", false},
        LockCase{"CacheHome",
                 [](const fs::path& r) { ::setenv("XDG_CACHE_HOME", (r / "cache").c_str(), 1); },
                 "cache/mokorie", false},
        LockCase{"OwnFolderOpenToOthers",
                 [](const fs::path& r) { folder(r / "home/.cache/mokorie", 0777); }, "", true},
        LockCase{"OwnFolderIsAFile",
                 [](const fs::path& r) {
                     folder(r / "home/.cache", 0700);
                     testing_support::WriteBytes(r / "home/.cache/mokorie", "x");
                 },
                 "", true},
        // A link put where the lock goes is not followed.
        LockCase{"LockIsALink",
                 [](const fs::path& r) {
                     folder(r / "run", 0700);
                     ::setenv("XDG_RUNTIME_DIR", (r / "run").c_str(), 1);
                     // Nothing exists at "elsewhere", so an open that followed the link could
                     // create a file there.
                     fs::create_symlink(r / "elsewhere", r / "run/mokorie-:5.lock");
                 },
                 "", true},
        LockCase{"NoHome", [](const fs::path&) { ::unsetenv("HOME"); }, "", true}),
    [](const auto& info) { return info.param.name; });

// A folder of the user's that another user made first is refused, not used.
TEST(LockOwner, AFolderOfAnotherUserIsRefused) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder to another user";
    testing_support::TempDir root;
    const fs::path r = root.path();
    EXPECT_TRUE(InChild([&] {
        ::unsetenv("XDG_RUNTIME_DIR");
        ::setenv("XDG_CACHE_HOME", (r / "cache").c_str(), 1);
        // Mode 0700 is what a good folder has, which leaves the owner as the only thing wrong with
        // it.
        folder(r / "cache/mokorie", 0700);
        if (::chown((r / "cache/mokorie").c_str(), 65534, 65534) != 0)
            return false;
        return PrevInstanceLock(":5").state == InstanceCheck::Failed;
    }));
}

} // namespace
