/*
 * Checks which dictionary folder is chosen, the one beside the program or one under the user's
 * data folder, and what is copied or refused on the way. The table tests build a program folder
 * and a home on disk, set owners and modes, and then ask for the folder, mostly in a forked child
 * that has given up root. The child's answer comes back through a pipe as an Outcome, and the
 * parent then reads the disk to see what was made or left alone. Owners are changed only when the
 * tests run as root; otherwise the current user plays the user's part and mode bits do the rest.
 * The last test checks the path rule alone, without the disk.
 */
#include "dictionary/folder.h"
#include "dictionary/store.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// Who the helper runs as: a normal user, so that mode bits bind also when the tests run as root.
const bool kRoot = ::geteuid() == 0;
// Serves as both user and group id when root gives files away or steps down.
const uid_t kUser = kRoot ? 65534 : ::getuid();

// Does nothing unless root, since the files then belong to the user already. A failed ASSERT
// leaves only this helper, not the test that called it.
void giveToUser(const fs::path& p) {
    if (kRoot) {
        ASSERT_EQ(::chown(p.c_str(), kUser, kUser), 0) << p;
    }
}

struct Outcome {
    bool ok = false;
    std::string text; // the folder, or the message
};

// Runs the helper in a child that has become the user, and brings its answer back.
Outcome decideAsUser(const dictionary::Places& places) {
    // The child writes its answer to fds[1] and the parent reads it from fds[0]; each closes the
    // end it does not use.
    int fds[2];
    if (::pipe(fds) != 0)
        return {false, "pipe"};
    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (kRoot && (::setgid(kUser) != 0 || ::setuid(kUser) != 0))
            ::_exit(2);
        auto r = dictionary::DictionaryFolder(places);
        // The first character carries success and the rest the text, so a folder travels as
        // "1/some/folder/" and an error as "0" and its message.
        std::string out = (r ? "1" : "0") + (r ? r.value() : r.error().message);
        // A short write ends the child with 3, so the parent does not take a cut-off answer for a
        // whole one. Leaving through _exit skips destructors, which in the child would otherwise
        // remove the parent's temporary folder.
        ssize_t n = ::write(fds[1], out.data(), out.size());
        ::_exit(n == static_cast<ssize_t>(out.size()) ? 0 : 3);
    }
    ::close(fds[1]);
    // Reads to the end of the pipe before waiting for the child, so a long answer cannot block it.
    // The end is seen only because the parent has closed its own copy of the write end.
    std::string got;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        got.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child that was killed, could not change its user or failed to write is reported as a
    // failure of its own, whose text matches none of the expected messages.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got.empty())
        return {false, "the child failed"};
    return {got[0] == '1', got.substr(1)};
}

// Sorted, because a directory is listed in no fixed order and the callers compare whole lists.
std::vector<std::string> namesIn(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// What is given as the data folder: nothing, a folder in the home, a relative path, a path inside
// the program folder, or a path that runs through a plain file.
enum class Xdg { Unset, InHome, Relative, UnderReadOnly, UnderFile };
// Beside is the program's own folder; InXdg and InLocalShare are the two places a user's folder
// can be, under home/data or home/.local/share.
enum class Expect { Beside, InXdg, InLocalShare, Error };

struct FolderCase {
    const char* name;
    // When false, the user can read the program folder but create nothing in it.
    bool programWritable;
    bool shipped; // the program has a dictionary folder beside it
    Xdg xdg;
    bool userHasFolder; // the user's folder exists, with a changed a.dic and one of their own
    bool userHasFile;   // a file stands where the user's folder goes
    Expect expect;
    // Empty in the rows that expect no error, where it is not read.
    const char* message; // part of the error message
};

inline void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

// A program folder with shipped dictionaries (read-only, and a file that is no dictionary),
// and a home of the user's own.
class Folder : public testing::TestWithParam<FolderCase> {
  protected:
    // The shipped files are written before the program folder loses its write bit, as a run
    // without root could not create them afterwards.
    void SetUp() override {
        prog = root.path() / "prog";
        home = root.path() / "home";
        fs::create_directories(prog);
        fs::create_directories(home);
        giveToUser(home);
        if (GetParam().shipped) {
            fs::create_directory(prog / "顔文字辞書");
            WriteBytes(prog / "顔文字辞書" / "a.dic", kA);
            WriteBytes(prog / "顔文字辞書" / "b.dic", kB);
            WriteBytes(prog / "顔文字辞書" / "readme.txt", "not a dictionary");
            for (const char* f : {"a.dic", "b.dic", "readme.txt"})
                fs::permissions(prog / "顔文字辞書" / f, fs::perms(0444));
        }
        // Under root nothing more is needed for the read-only case: the folder stays root's, and
        // the child is another user. Without root the owner's own write bit has to go.
        if (GetParam().programWritable)
            giveToUser(prog);
        else if (!kRoot)
            fs::permissions(prog, fs::perms(0555));
    }
    // Runs before root is destroyed. Without the write bit a normal user could not delete what is
    // in prog, and TempDir would leave the folder behind without a word.
    void TearDown() override { fs::permissions(prog, fs::perms(0755)); }

    // Also prepares the disk: for UnderFile it creates the plain file that the path runs through,
    // so it has to be called before the folder is asked for.
    dictionary::Places places() const {
        dictionary::Places p{prog.string(), "", home.string()};
        switch (GetParam().xdg) {
        case Xdg::Unset:
            break;
        case Xdg::InHome:
            p.dataHome = (home / "data").string();
            break;
        case Xdg::Relative:
            // Not an absolute path, so the expected folder is the one under .local/share.
            p.dataHome = "data";
            break;
        case Xdg::UnderReadOnly:
            p.dataHome = (prog / "data").string();
            break;
        case Xdg::UnderFile:
            WriteBytes(home / "file", "");
            giveToUser(home / "file");
            p.dataHome = (home / "file" / "data").string();
            break;
        }
        return p;
    }

    static constexpr const char* kA = "(^_^)\r\n";
    // Not valid UTF-8, so a copy that went through text instead of plain bytes would show up in
    // the comparison.
    static constexpr const char* kB = "\x81\x60\r\n";
    TempDir root;
    fs::path prog, home;
};

TEST_P(Folder, IsDecidedAndFilledAsTheCopyIsInstalled) {
    const FolderCase& c = GetParam();
    dictionary::Places p = places();
    fs::path xdgFolder = home / "data" / "mokorie" / "顔文字辞書";
    fs::path localFolder = home / ".local" / "share" / "mokorie" / "顔文字辞書";
    // Matters only in the rows where the user's folder or a file in its place exists beforehand;
    // those use InHome or Unset.
    fs::path userFolder = c.xdg == Xdg::InHome ? xdgFolder : localFolder;
    if (c.userHasFolder) {
        fs::create_directories(userFolder);
        WriteBytes(userFolder / "a.dic", "mine\r\n");
        WriteBytes(userFolder / "own.dic", "");
    }
    if (c.userHasFile) {
        fs::create_directories(userFolder.parent_path());
        WriteBytes(userFolder, "a file");
    }

    Outcome got = decideAsUser(p);

    switch (c.expect) {
    case Expect::Beside:
        ASSERT_TRUE(got.ok) << got.text;
        EXPECT_EQ(got.text, dictionary::FolderPath(prog.string()));
        // Staying beside the program must leave no trace in the home, not even an empty parent
        // folder.
        EXPECT_FALSE(fs::exists(home / ".local"));
        EXPECT_FALSE(fs::exists(home / "data"));
        return;
    case Expect::InXdg:
    case Expect::InLocalShare: {
        ASSERT_TRUE(got.ok) << got.text;
        fs::path expected = c.expect == Expect::InXdg ? xdgFolder : localFolder;
        // The answer ends in a separator, which the path built here does not have.
        EXPECT_EQ(got.text, expected.string() + "/");
        if (c.userHasFolder) {
            // A folder that exists is taken as it is: b.dic is not added from the shipped ones,
            // and the user's a.dic is not overwritten.
            EXPECT_EQ(namesIn(expected), (std::vector<std::string>{"a.dic", "own.dic"}));
            EXPECT_EQ(ReadBytes(expected / "a.dic"), "mine\r\n");
            return;
        }
        // readme.txt is missing from the list because only dictionaries are copied.
        EXPECT_EQ(namesIn(expected), (std::vector<std::string>{"a.dic", "b.dic"}));
        EXPECT_EQ(ReadBytes(expected / "a.dic"), kA);
        EXPECT_EQ(ReadBytes(expected / "b.dic"), kB);
        // The copies are the user's, and take appends.
        struct stat st;
        ASSERT_EQ(::stat((expected / "a.dic").c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, kUser);
        // The shipped files are 0444, so a copy that carried their mode over would fail here.
        EXPECT_TRUE(st.st_mode & S_IWUSR);
        // No temporary folder is left beside it.
        EXPECT_EQ(namesIn(expected.parent_path()), (std::vector<std::string>{"顔文字辞書"}));
        return;
    }
    case Expect::Error:
        ASSERT_FALSE(got.ok) << got.text;
        EXPECT_NE(got.text.find(c.message), std::string::npos) << got.text;
        // A refusal changes nothing: the file in the way keeps its content, and in the other rows
        // no dictionary folder has been made.
        if (c.userHasFile) {
            EXPECT_EQ(ReadBytes(userFolder), "a file");
        } else {
            EXPECT_FALSE(fs::exists(xdgFolder));
            EXPECT_FALSE(fs::exists(localFolder));
        }
        return;
    }
}

// Messages are matched as fragments, with the system's own reason in brackets where there is one.
// That reason tells the two failed creations apart: a folder without write permission, and a path
// through a file.
INSTANTIATE_TEST_SUITE_P(
    Table, Folder,
    testing::Values(FolderCase{"WritableProgramFolderKeepsItsOwn", true, true, Xdg::InHome, false,
                               false, Expect::Beside, ""},
                    FolderCase{"WritableProgramFolderWithoutDictionaries", true, false, Xdg::Unset,
                               false, false, Expect::Beside, ""},
                    FolderCase{"InstalledFillsXdgDataHome", false, true, Xdg::InHome, false, false,
                               Expect::InXdg, ""},
                    FolderCase{"InstalledWithoutXdgUsesLocalShare", false, true, Xdg::Unset, false,
                               false, Expect::InLocalShare, ""},
                    FolderCase{"RelativeXdgIsIgnored", false, true, Xdg::Relative, false, false,
                               Expect::InLocalShare, ""},
                    FolderCase{"UsersFolderStandsAsItIs", false, true, Xdg::InHome, true, false,
                               Expect::InXdg, ""},
                    FolderCase{"UsersFolderIsAFile", false, true, Xdg::Unset, false, true,
                               Expect::Error, "はフォルダではありません"},
                    FolderCase{"UsersFolderUnderReadOnlyFolder", false, true, Xdg::UnderReadOnly,
                               false, false, Expect::Error,
                               "を作れませんでした (Permission denied)"},
                    FolderCase{"UsersFolderUnderAFile", false, true, Xdg::UnderFile, false, false,
                               Expect::Error, "を作れませんでした (Not a directory)"},
                    FolderCase{"NothingShippedMakesNoUserFolder", false, false, Xdg::Unset, false,
                               false, Expect::Error, "を開けませんでした"}),
    [](const auto& info) { return info.param.name; });

// User is the folder under home/.local/share, the only user's folder these cases can lead to, as
// they give no data folder.
enum class Place { Beside, User, Error };

// One arrangement of owners and modes. The mode and owner of the user's folder count only when
// userFolderExists is set.
struct TrustCase {
    const char* name;
    bool installed;        // the program stands in .../lib/mokorie
    fs::perms programMode; // the user owns it
    bool programForeign;   // another user owns it instead
    fs::perms shippedMode; // its 顔文字辞書
    bool asRoot;           // the run is root's own (skipped when the tests are not root's)
    bool userFolderExists;
    fs::perms userFolderMode;
    bool userFolderForeign;
    Place expect;
    const char* message;
};

inline void PrintTo(const TrustCase& c, std::ostream* os) {
    *os << c.name;
}

// Holds nothing: the test builds its tree itself, after it has decided whether to skip.
class Trust : public testing::TestWithParam<TrustCase> {};

// Only a folder the user alone can change takes their appends: an installed copy, or one beside
// a folder others may change, keeps them in the user's folder, and a user's folder that others
// may change ends the start with the cause.
TEST_P(Trust, OnlyFoldersTheUserAloneChangesAreWritten) {
    const TrustCase& c = GetParam();
    if ((c.asRoot || c.programForeign || c.userFolderForeign) && !kRoot)
        GTEST_SKIP() << "giving a folder to another user, or a run as root, needs root";
    TempDir root;
    fs::path prog = c.installed ? root.path() / "usr" / "lib" / "mokorie" : root.path() / "prog";
    fs::path home = root.path() / "home";
    fs::create_directories(prog / "顔文字辞書");
    fs::create_directories(home);
    WriteBytes(prog / "顔文字辞書" / "a.dic", "(^_^)\r\n");
    // The user the run is made as, who owns the home and, unless a row says otherwise, the program
    // folder too.
    const uid_t owner = c.asRoot ? 0 : kUser;
    // The same no-op without root as giveToUser, but for a chosen owner. A failed ASSERT leaves
    // only the lambda.
    auto own = [&](const fs::path& p, uid_t uid) {
        if (kRoot) {
            ASSERT_EQ(::chown(p.c_str(), uid, uid), 0) << p;
        }
    };
    // Differs from both root and kUser, so a folder given to it belongs to a third party in either
    // kind of run.
    constexpr uid_t kOther = 65533;
    own(home, owner);
    own(prog, c.programForeign ? kOther : owner);
    own(prog / "顔文字辞書", c.programForeign ? kOther : owner);
    // Set outright, because the modes given at creation pass through the umask, which would
    // usually take away the group and other write bits these rows are about.
    fs::permissions(prog / "顔文字辞書", c.shippedMode);
    fs::permissions(prog, c.programMode);
    // Someone's link in the shipped folder, to a file of the user's: never copied.
    WriteBytes(home / "private.txt", "secret\r\n");
    own(home / "private.txt", owner);
    // The link is named like a dictionary and its target is readable by the user, so neither the
    // name nor a failed read would keep it from being copied.
    fs::create_symlink(home / "private.txt", prog / "顔文字辞書" / "0-link.dic");
    fs::path user = home / ".local" / "share" / "mokorie" / "顔文字辞書";
    if (c.userFolderExists) {
        fs::create_directories(user);
        // Hands over the folder and its parents up to the home, which root may have created. Only
        // the last folder then differs, when the next line gives it to another user.
        for (fs::path p = user; p != home; p = p.parent_path())
            own(p, owner);
        own(user, c.userFolderForeign ? kOther : owner);
        fs::permissions(user, c.userFolderMode);
    }
    dictionary::Places places{prog.string(), "", home.string()};

    Outcome got;
    // Reached only when the tests are root's, since the other case was skipped above, so the call
    // needs no child.
    if (c.asRoot) {
        auto r = dictionary::DictionaryFolder(places);
        got = {r.ok(), r.ok() ? r.value() : r.error().message};
    } else {
        got = decideAsUser(places);
    }

    switch (c.expect) {
    case Place::Beside:
        ASSERT_TRUE(got.ok) << got.text;
        EXPECT_EQ(got.text, dictionary::FolderPath(prog.string()));
        break;
    case Place::User:
        ASSERT_TRUE(got.ok) << got.text;
        EXPECT_EQ(got.text, user.string() + "/");
        // Exactly one name: the link 0-link.dic must not arrive, either as a link or as a copy of
        // its target.
        EXPECT_EQ(namesIn(user), std::vector<std::string>{"a.dic"});
        EXPECT_EQ(ReadBytes(user / "a.dic"), "(^_^)\r\n");
        break;
    case Place::Error:
        ASSERT_FALSE(got.ok) << got.text;
        EXPECT_NE(got.text.find(c.message), std::string::npos) << got.text;
        // The message must also name the refused folder, so that the user can find it.
        EXPECT_NE(got.text.find(user.string()), std::string::npos) << got.text;
        break;
    }
    // The shipped folder holds what it held, and so does the user's file.
    EXPECT_EQ(namesIn(prog / "顔文字辞書"), (std::vector<std::string>{"0-link.dic", "a.dic"}));
    EXPECT_EQ(ReadBytes(home / "private.txt"), "secret\r\n");
    fs::permissions(prog, fs::perms(0755));
}

// 0775 opens a folder to its group and 0757 to others but not the group, so each write bit is
// tested by itself.
constexpr fs::perms kMine = fs::perms(0755), kGroupWrites = fs::perms(0775),
                    kOthersWrite = fs::perms(0757), kPrivate = fs::perms(0700);

// Neighbouring rows change little at a time. The two root runs differ only in installed, which
// alone moves the answer from beside the program to the user's folder. In
// ProgramFolderOfAnotherUser the mode 0777 lets the user write, so it is not a lack of permission
// that decides there.
INSTANTIATE_TEST_SUITE_P(
    Table, Trust,
    testing::Values(TrustCase{"OwnFolderBesideTheProgram", false, kMine, false, kMine, false, false,
                              kPrivate, false, Place::Beside, ""},
                    TrustCase{"InstalledAndWritableKeepsTheShippedFiles", true, kMine, false, kMine,
                              false, false, kPrivate, false, Place::User, ""},
                    TrustCase{"InstalledRunByRootKeepsTheShippedFiles", true, kMine, false, kMine,
                              true, false, kPrivate, false, Place::User, ""},
                    TrustCase{"NotInstalledRunByRootStaysBeside", false, kMine, false, kMine, true,
                              false, kPrivate, false, Place::Beside, ""},
                    TrustCase{"ProgramFolderTheGroupWrites", false, kGroupWrites, false, kMine,
                              false, false, kPrivate, false, Place::User, ""},
                    TrustCase{"ProgramFolderOthersWrite", false, kOthersWrite, false, kMine, false,
                              false, kPrivate, false, Place::User, ""},
                    TrustCase{"ShippedFolderOthersWrite", false, kMine, false, kOthersWrite, false,
                              false, kPrivate, false, Place::User, ""},
                    TrustCase{"ProgramFolderOfAnotherUser", false, fs::perms(0777), true,
                              fs::perms(0777), false, false, kPrivate, false, Place::User, ""},
                    TrustCase{"UsersFolderOthersWrite", true, kMine, false, kMine, false, true,
                              kOthersWrite, false, Place::Error,
                              "ほかの利用者も書き込めるので使いません"},
                    TrustCase{"UsersFolderTheGroupWrites", true, kMine, false, kMine, false, true,
                              kGroupWrites, false, Place::Error,
                              "ほかの利用者も書き込めるので使いません"},
                    TrustCase{"UsersFolderOfAnotherUser", true, kMine, false, kMine, false, true,
                              kMine, true, Place::Error, "ほかの利用者のものなので使いません"}),
    [](const auto& info) { return info.param.name; });

TEST(UserFolderPath, FollowsXdgDataHomeOrTheHome) {
    // A separator at the end of either base is not doubled, a relative data folder falls back to
    // the home, and with neither base the path is empty instead of starting at the root.
    const struct {
        dictionary::Places places;
        std::string path;
    } table[] = {
        {{"/p", "/data", "/home/u"}, "/data/mokorie/顔文字辞書/"},
        {{"/p", "/data/", "/home/u"}, "/data/mokorie/顔文字辞書/"},
        {{"/p", "", "/home/u"}, "/home/u/.local/share/mokorie/顔文字辞書/"},
        {{"/p", "", "/home/u/"}, "/home/u/.local/share/mokorie/顔文字辞書/"},
        {{"/p", "rel", "/home/u"}, "/home/u/.local/share/mokorie/顔文字辞書/"},
        {{"/p", "", ""}, ""},
    };
    for (const auto& c : table)
        EXPECT_EQ(dictionary::UserFolderPath(c.places), c.path)
            << c.places.dataHome << " " << c.places.home;
}

} // namespace
