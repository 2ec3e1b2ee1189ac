// Reading or appending to what is no file answers at once with a message: a FIFO never blocks
// the program in open(), a device is never read.
#include "dictionary/store.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::TempDir;

namespace {

enum class Call { Read, Check, Append, AppendEntries };

// Each call in a child, so that one that blocks is found and ended instead of hanging the run.
// The child's exit status: 0 refused with the "not a file" message, 1 refused otherwise,
// 2 taken.
int inChild(Call call, const std::string& folder, const char* name) {
    pid_t pid = ::fork();
    if (pid == 0) {
        std::string message;
        bool ok = false;
        switch (call) {
        case Call::Read: {
            auto r = dictionary::ReadDictionary(folder, name);
            ok = r.ok();
            message = ok ? "" : r.error().message;
            break;
        }
        case Call::Check: {
            auto r = dictionary::CheckAppend(folder, name, u"z");
            ok = r.ok();
            message = ok ? "" : r.error().message;
            break;
        }
        case Call::Append: {
            auto r = dictionary::AppendEntry(folder, name, u"z");
            ok = r.ok();
            message = ok ? "" : r.error().message;
            break;
        }
        case Call::AppendEntries: {
            auto r = dictionary::AppendEntries(folder, name, {u"z"});
            ok = r.ok();
            message = ok ? "" : r.error().message;
            break;
        }
        }
        ::_exit(ok ? 2 : message.find("はファイルではありません") != std::string::npos ? 0 : 1);
    }
    auto start = std::chrono::steady_clock::now();
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) != pid) {
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(5)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1; // blocked
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -2;
}

TEST(NotAFile, FifoDeviceAndFolderAreRefusedAtOnceForEveryCall) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir.path() / "fifo.dic").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "folder.dic");
    // A link to a device is followed for reading, and refused there as no file.
    fs::create_symlink("/dev/zero", dir.path() / "zero.dic");
    for (const char* name : {"fifo.dic", "folder.dic"})
        for (Call call : {Call::Read, Call::Check, Call::Append, Call::AppendEntries})
            EXPECT_EQ(inChild(call, dir.str(), name), 0) << name << " call " << int(call);
    EXPECT_EQ(inChild(Call::Read, dir.str(), "zero.dic"), 0);
    // Appends refuse the link before they look at what it names.
    EXPECT_EQ(inChild(Call::Append, dir.str(), "zero.dic"), 1);
    EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo.dic"));
    EXPECT_TRUE(fs::is_directory(dir.path() / "folder.dic"));
    // Nothing was left beside them.
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir.path()))
        files += e.path().filename().string()[0] == '.';
    EXPECT_EQ(files, 0);
}

} // namespace
