// An append is all or nothing: killed at any moment, stopped by the file size limit, or refused
// by an append-only file, the dictionary holds its old bytes or the old bytes and the whole line.
#include "dictionary/store.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <limits>
#include <linux/fs.h>
#include <random>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Every file in the folder but the dictionary: what an append writes before its rename.
std::vector<fs::path> othersIn(const fs::path& dir) {
    std::vector<fs::path> others;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename() != "a.dic")
            others.push_back(e.path());
    return others;
}

std::uintmax_t largestOther(const fs::path& dir) {
    std::uintmax_t largest = 0;
    std::error_code ec;
    for (const fs::path& p : othersIn(dir)) {
        std::uintmax_t size = fs::file_size(p, ec);
        if (!ec)
            largest = std::max(largest, size);
    }
    return largest;
}

std::string oldBytes() {
    std::string old;
    for (int i = 0; i < 2000; ++i)
        old += "(^_^)" + std::to_string(i) + "\r\n";
    return old;
}

TEST(AppendKilled, LeavesTheOldBytesOrTheWholeLineTwentyTimes) {
    TempDir dir;
    const std::string old = oldBytes();
    // 4 MB: many writes' worth, so that kills land inside the writing as well as after it.
    const std::u16string line(4u << 20, u'x');
    const std::string withLine = old + std::string(line.size(), 'x') + "\r\n";
    std::mt19937 random(std::random_device{}());
    int killedWriting = 0, wholeOnes = 0;
    for (int round = 0; round < 20; ++round) {
        WriteBytes(dir.path() / "a.dic", old);
        for (const fs::path& p : othersIn(dir.path()))
            fs::remove(p);
        // Past the full size, the kill falls at a random moment of the flush and the rename,
        // which may take longer than any wait on a loaded disk: the last round is not killed,
        // so that a whole append is seen whatever the machine does.
        const bool last = round == 19;
        std::uintmax_t at = last ? std::numeric_limits<std::uintmax_t>::max()
                                 : std::uniform_int_distribution<std::uintmax_t>(
                                       1, withLine.size() + withLine.size() / 4)(random);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = dictionary::AppendEntry(dir.str(), "a.dic", line).ok();
            ::_exit(ok ? 0 : 1);
        }
        int status = 0;
        bool ended = false;
        std::uintmax_t seen = 0;
        auto start = std::chrono::steady_clock::now();
        // Bounded: an append that neither grows nor ends in 30 s has hung.
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(30)) {
            if (::waitpid(child, &status, WNOHANG) == child) {
                ended = true;
                break;
            }
            seen = std::max(seen, largestOther(dir.path()));
            if (!last && seen >= std::min<std::uintmax_t>(at, withLine.size())) {
                if (at > withLine.size())
                    std::this_thread::sleep_for(std::chrono::microseconds(
                        std::uniform_int_distribution<int>(0, 20000)(random)));
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        if (!ended) {
            ::kill(child, SIGKILL);
            ASSERT_EQ(::waitpid(child, &status, 0), child);
        }
        std::string now = ReadBytes(dir.path() / "a.dic");
        ASSERT_TRUE(now == old || now == withLine)
            << "round " << round << ": " << now.size() << " bytes, killed at " << seen;
        if (WIFSIGNALED(status) && seen < withLine.size())
            ++killedWriting;
        if (now == withLine)
            ++wholeOnes;
        if (WIFEXITED(status)) {
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(now, withLine);
        }
        // What a kill leaves beside it is never offered as a dictionary.
        auto files = dictionary::ListFolder(dir.str());
        ASSERT_TRUE(files.ok());
        EXPECT_EQ(dictionary::DictionaryNames(files.value()), std::vector<std::string>{"a.dic"});
    }
    // The kills did land inside the writing, and appends did complete.
    EXPECT_GT(killedWriting, 0);
    EXPECT_GT(wholeOnes, 0);
}

// What a killed append left beside the file goes with the next run's first append; what a live
// process is writing stays.
TEST(AppendKilled, TheNextRunRemovesWhatDeadAppendsLeft) {
    TempDir dir;
    WriteBytes(dir.path() / "a.dic", "x\r\n");
    pid_t gone = ::fork();
    ASSERT_GE(gone, 0);
    if (gone == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string dead = ".mokorie-" + std::to_string(gone) + "-1.tmp";
    const std::string live = ".mokorie-" + std::to_string(::getppid()) + "-2.tmp";
    const std::string other = ".mokorie-notes.tmp";
    for (const std::string& f : {dead, live, other})
        WriteBytes(dir.path() / f, "half a line");
    ASSERT_TRUE(dictionary::AppendEntry(dir.str(), "a.dic", u"z").ok());
    EXPECT_EQ(ReadBytes(dir.path() / "a.dic"), "x\r\nz\r\n");
    EXPECT_FALSE(fs::exists(dir.path() / dead));
    EXPECT_TRUE(fs::exists(dir.path() / live));
    EXPECT_TRUE(fs::exists(dir.path() / other));
}

// Past RLIMIT_FSIZE the write fails with EFBIG: the program lives on, says so, and the file is
// as it was, with nothing beside it.
TEST(AppendLimited, TheFileSizeLimitRefusesTheAppendAndLeavesTheFile) {
    TempDir dir;
    const std::string old = oldBytes();
    WriteBytes(dir.path() / "a.dic", old);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit{old.size() + 1000, old.size() + 1000};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
            ::_exit(10);
        auto st = dictionary::AppendEntry(dir.str(), "a.dic", std::u16string(100000, u'x'));
        struct sigaction after {};
        ::sigaction(SIGXFSZ, nullptr, &after);
        if (st.ok())
            ::_exit(11);
        if (st.error().message.find("「a.dic」") == std::string::npos)
            ::_exit(12);
        // The program's own handling of the signal is back once the append returns.
        ::_exit(after.sa_handler == SIG_DFL ? 0 : 13);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(dir.path() / "a.dic"), old);
    EXPECT_TRUE(othersIn(dir.path()).empty());
}

// An append-only file cannot be replaced: the append is refused and the file is as it was.
TEST(AppendOnlyFile, IsRefusedAndStaysAsItWas) {
    TempDir dir;
    fs::path file = dir.path() / "a.dic";
    WriteBytes(file, "x\r\n");
    int fd = ::open(file.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    bool set = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
               (flags |= FS_APPEND_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!set) {
        ::close(fd);
        GTEST_SKIP() << "the file system or the user cannot make a file append-only";
    }
    auto st = dictionary::AppendEntry(dir.str(), "a.dic", u"z");
    flags &= ~FS_APPEND_FL;
    EXPECT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &flags), 0);
    ::close(fd);
    EXPECT_FALSE(st.ok());
    EXPECT_EQ(ReadBytes(file), "x\r\n");
    EXPECT_TRUE(othersIn(dir.path()).empty());
}

} // namespace
