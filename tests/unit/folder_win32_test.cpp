// Where a Windows copy keeps its dictionaries: beside itself when it can write there, else in
// the user's local application data, filled from the shipped ones.
#include "dictionary/folder.h"
#include "dictionary/store.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <windows.h>

namespace fs = std::filesystem;
using testing_support::ReadBytes;
using testing_support::TempDir;
using testing_support::WriteBytes;

namespace {

// A program folder that cannot be written, holding a.dic and b.dic: readonly_program.sh makes
// it before the run.
std::string readOnlyProgram() {
    // The path is a macro the build has to define; the ReadOnly case asserts that the folder
    // exists before relying on it.
    return MOKORIE_READONLY_PROGRAM;
}

// Sorted because directory_iterator promises no order, so that callers can compare the result with
// a literal list. Throws if the folder does not exist, which gtest reports as a failure.
std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
        names.push_back(testing_support::Utf8(e.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// Writable ships one dictionary, a.dic, while WritableEmpty has a program folder with no
// dictionary folder in it.
enum class Program { Writable, WritableEmpty, ReadOnly, ReadOnlyNothingShipped };
// What stands at the user's dictionary path before the call: nothing, a folder with dictionaries
// in it, or a plain file in the folder's place.
enum class User { None, HasFolder, HasFile };
enum class Expect { Beside, InLocalAppData, Error };

struct FolderCase {
    const char* name;
    Program program;
    User user;
    Expect expect;
    // Looked for as a substring of the error's message, and only in the Expect::Error cases; the
    // others leave it empty.
    const char* message;
};

// gtest finds this by argument-dependent lookup and prints the row's name in failures.
void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class WindowsFolder : public testing::TestWithParam<FolderCase> {};

// Each row sets up the program side and the user side independently, calls DictionaryFolder once,
// then checks both the returned path and what the call did or did not leave on disk.
TEST_P(WindowsFolder, IsDecidedAndFilledAsTheCopyIsInstalled) {
    const FolderCase& c = GetParam();
    TempDir root;
    std::string program;
    switch (c.program) {
    case Program::Writable:
        // A wide literal reaches fs::path unchanged on Windows, where a narrow one would be
        // converted through a code page.
        fs::create_directories(root.path() / "prog" / L"\u9854\u6587\u5B57\u8F9E\u66F8");
        WriteBytes(root.path() / "prog" / L"\u9854\u6587\u5B57\u8F9E\u66F8" / "a.dic", "x\r\n");
        program = testing_support::Utf8(root.path() / "prog");
        break;
    case Program::WritableEmpty:
        fs::create_directories(root.path() / "prog");
        program = testing_support::Utf8(root.path() / "prog");
        break;
    case Program::ReadOnly:
        program = readOnlyProgram();
        ASSERT_TRUE(fs::exists(testing_support::PathOf(program))) << program;
        break;
    case Program::ReadOnlyNothingShipped:
        // Under a file: nothing can be made there, and nothing is shipped.
        WriteBytes(root.path() / "file", "");
        program = testing_support::Utf8(root.path() / "file" / "prog");
        break;
    }
    // Not created here: in the InstalledFillsLocalAppData row the call itself has to make Local
    // and everything below it.
    fs::path local = root.path() / "Local";
    fs::path user = local / "mokorie" / L"\u9854\u6587\u5B57\u8F9E\u66F8";
    if (c.user == User::HasFolder) {
        fs::create_directories(user);
        // The text differs from the shipped a.dic, so overwriting would show, and own.dic is a
        // name the shipped folder lacks.
        WriteBytes(user / "a.dic", "mine\r\n");
        WriteBytes(user / "own.dic", "");
    }
    if (c.user == User::HasFile) {
        fs::create_directories(user.parent_path());
        WriteBytes(user, "a file");
    }
    dictionary::Places places{program, testing_support::Utf8(local)};

    auto got = dictionary::DictionaryFolder(places);

    switch (c.expect) {
    case Expect::Beside:
        ASSERT_TRUE(got.ok()) << got.error().message;
        EXPECT_EQ(got.value(), dictionary::FolderPath(program));
        EXPECT_EQ(got.value().back(), '\\');
        if (c.user == User::None)
            EXPECT_FALSE(fs::exists(local));
        else
            EXPECT_EQ(namesIn(user), (std::vector<std::string>{"a.dic", "own.dic"}));
        // The probe for writing left nothing behind.
        EXPECT_EQ(namesIn(root.path() / "prog").size(), c.program == Program::Writable ? 1u : 0u);
        return;
    case Expect::InLocalAppData:
        ASSERT_TRUE(got.ok()) << got.error().message;
        EXPECT_EQ(got.value(), testing_support::Utf8(user) + "\\");
        // A folder the user already has is not topped up: b.dic is shipped but must not appear,
        // and a.dic keeps the user's bytes.
        if (c.user == User::HasFolder) {
            EXPECT_EQ(namesIn(user), (std::vector<std::string>{"a.dic", "own.dic"}));
            EXPECT_EQ(ReadBytes(user / "a.dic"), "mine\r\n");
            return;
        }
        EXPECT_EQ(namesIn(user), (std::vector<std::string>{"a.dic", "b.dic"}));
        EXPECT_EQ(ReadBytes(user / "a.dic"), "(^_^)\r\n");
        // These bytes are not valid UTF-8, so this row also requires the copy to keep the bytes as
        // they are.
        EXPECT_EQ(ReadBytes(user / "b.dic"), "\x81\x60\r\n");
        // The copies take appends, and the folder is not left hidden like its temporary.
        EXPECT_TRUE(dictionary::AppendEntry(got.value(), "a.dic", u"z").ok());
        // A failed call returns INVALID_FILE_ATTRIBUTES, which has every bit set, so a missing
        // folder fails this check too.
        EXPECT_FALSE(::GetFileAttributesW(user.c_str()) & FILE_ATTRIBUTE_HIDDEN);
        // The dictionary folder must be the sole entry, so a temporary left beside it would fail
        // here.
        EXPECT_EQ(namesIn(user.parent_path()),
                  std::vector<std::string>{"\xE9\xA1\x94\xE6\x96\x87\xE5\xAD\x97\xE8\xBE\x9E"
                                           "\xE6\x9B\xB8"});
        return;
    case Expect::Error:
        // Must stop the test when it fails, since error() is read on the next line.
        ASSERT_FALSE(got.ok());
        EXPECT_NE(got.error().message.find(c.message), std::string::npos) << got.error().message;
        // The file in the way must survive untouched; with nothing there beforehand, the failed
        // call must not leave a folder behind.
        if (c.user == User::HasFile)
            EXPECT_EQ(ReadBytes(user), "a file");
        else
            EXPECT_FALSE(fs::exists(user));
        return;
    }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Table, WindowsFolder,
    testing::Values(FolderCase{"PortableKeepsItsOwn", Program::Writable, User::None, Expect::Beside,
                               ""},
                    FolderCase{"PortableWithoutDictionaries", Program::WritableEmpty,
                               User::HasFolder, Expect::Beside, ""},
                    FolderCase{"InstalledFillsLocalAppData", Program::ReadOnly, User::None,
                               Expect::InLocalAppData, ""},
                    FolderCase{"UsersFolderStandsAsItIs", Program::ReadOnly, User::HasFolder,
                               Expect::InLocalAppData, ""},
                    FolderCase{"UsersFolderIsAFile", Program::ReadOnly, User::HasFile,
                               Expect::Error, "はフォルダではありません"},
                    FolderCase{"NothingShippedMakesNoUserFolder", Program::ReadOnlyNothingShipped,
                               User::None, Expect::Error, "を開けませんでした"}),
    [](const auto& info) { return info.param.name; });

TEST(WindowsUserFolderPath, UnderLocalAppData) {
    // The first two rows differ only in a trailing backslash and must give the same path, without
    // a doubled separator. An empty local folder gives an empty path, not one relative to the
    // current directory.
    const std::pair<dictionary::Places, std::string> table[] = {
        {{"C:\\p", "C:\\Users\\u\\AppData\\Local"},
         "C:\\Users\\u\\AppData\\Local\\mokorie\\顔文字辞書\\"},
        {{"C:\\p", "C:\\Users\\u\\AppData\\Local\\"},
         "C:\\Users\\u\\AppData\\Local\\mokorie\\顔文字辞書\\"},
        {{"C:\\p", ""}, ""},
    };
    for (const auto& [places, path] : table)
        EXPECT_EQ(dictionary::UserFolderPath(places), path) << places.localAppData;
}

TEST(WindowsUserFolderPath, PlacesForFindsTheUsersLocalAppData) {
    dictionary::Places p = dictionary::PlacesFor("C:\\p");
    EXPECT_EQ(p.programDir, "C:\\p");
    ASSERT_FALSE(p.localAppData.empty());
    wchar_t env[MAX_PATH];
    DWORD n = ::GetEnvironmentVariableW(L"LOCALAPPDATA", env, MAX_PATH);
    // Zero means the variable could not be read, which leaves nothing to compare with.
    ASSERT_GT(n, 0u);
    EXPECT_EQ(p.localAppData, testing_support::Utf8(fs::path(std::wstring(env, n))));
}

} // namespace
