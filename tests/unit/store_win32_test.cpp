// What the store does on Windows alone: attributes, share modes and locks, and the names that
// Windows gives another meaning.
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

// Owns one Win32 handle for a scope, so a lock taken in a test lasts until its end. Copying is
// deleted because two owners would close the same handle twice. The tests declare it after their
// TempDir, so it is destroyed, and the file released, before the folder object goes.
class Handle {
  public:
    explicit Handle(HANDLE h) : h_(h) {}
    ~Handle() {
        // CreateFileW reports failure as INVALID_HANDLE_VALUE, not as null, so this is the value
        // that must not reach CloseHandle.
        if (h_ != INVALID_HANDLE_VALUE)
            ::CloseHandle(h_);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return h_; }

  private:
    HANDLE h_;
};

TEST(WindowsNames, OnlyPlainFileNamesInsideTheFolder) {
    // Each refused kind has near misses that must pass. A device name counts in either case,
    // before the first dot (Nul.txt.dic) and with spaces before that dot (aux .dic), but CONSOLE,
    // com0, com10 and nul_ are ordinary names.
    const std::pair<std::string, bool> table[] = {
        {"a.dic", true},      {"顔.dic", true},     {".dic", true},         {"CONSOLE.dic", true},
        {"com0.dic", true},   {"com10.dic", true},  {"nul_.dic", true},     {"a b.dic", true},
        {"a:b.dic", false},   {"a.dic:s", false},   {"a<b.dic", false},     {"a>b.dic", false},
        {"a\"b.dic", false},  {"a|b.dic", false},   {"a?.dic", false},      {"*.dic", false},
        {"a\x01.dic", false}, {"a\x1F.dic", false}, {"a.dic.", false},      {"a.dic ", false},
        {"CON", false},       {"con.dic", false},   {"Nul.txt.dic", false}, {"PRN.dic", false},
        {"aux .dic", false},  {"COM1.dic", false},  {"com9", false},        {"LPT1.dic", false},
        {"lpt9.x", false},    {"a/b.dic", false},
    };
    for (const auto& [name, ok] : table)
        EXPECT_EQ(dictionary::CheckName(name).ok(), ok) << name;
}

TEST(WindowsListing, HiddenSystemAndFoldersLeftOutOthersAscending) {
    TempDir dir;
    const std::pair<const char*, DWORD> files[] = {
        {"b.dic", FILE_ATTRIBUTE_NORMAL},      {"a.dic", FILE_ATTRIBUTE_ARCHIVE},
        {"ro.dic", FILE_ATTRIBUTE_READONLY},   {"hidden.dic", FILE_ATTRIBUTE_HIDDEN},
        {"system.dic", FILE_ATTRIBUTE_SYSTEM}, {"c.txt", FILE_ATTRIBUTE_NORMAL},
    };
    // The attribute is set after the content, since a file already marked read-only cannot be
    // opened for writing.
    for (const auto& [name, attributes] : files) {
        WriteBytes(dir.path() / name, "");
        ASSERT_TRUE(::SetFileAttributesW((dir.path() / name).c_str(), attributes)) << name;
    }
    // A folder with a dictionary's ending: it has to be left out for being a folder, not for its
    // name.
    fs::create_directory(dir.path() / "z.dic");
    auto listed = dictionary::ListFolder(dir.str());
    // Reset before the first ASSERT, which leaves the test at once when it fails; otherwise a
    // read-only file could still be there when dir is destroyed.
    for (const auto& [name, attributes] : files)
        ::SetFileAttributesW((dir.path() / name).c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_TRUE(listed.ok()) << listed.error().message;
    // c.txt is expected too, so the listing does not filter by ending, and read-only alone hides
    // nothing. b.dic was written before a.dic, so the order is not that of creation.
    EXPECT_EQ(listed.value(), (std::vector<std::string>{"a.dic", "b.dic", "c.txt", "ro.dic"}));
}

TEST(WindowsListing, NamesComeBackAsUtf8) {
    TempDir dir;
    // The wide name keeps the active code page out of the setup; a narrow path would be converted
    // through it on Windows.
    WriteBytes(dir.path() / L"\u57FA\u672C.dic", "");
    auto listed = dictionary::ListFolder(dir.str());
    ASSERT_TRUE(listed.ok());
    EXPECT_EQ(listed.value(), std::vector<std::string>{"基本.dic"});
    // The UTF-8 name that was listed must open the same file again. That file is empty and has no
    // line ending to follow, so the entry is closed with CR LF.
    EXPECT_TRUE(dictionary::AppendEntry(dir.str(), "基本.dic", u"x").ok());
    EXPECT_EQ(ReadBytes(dir.path() / L"\u57FA\u672C.dic"), "x\r\n");
}

TEST(WindowsRead, AFileHeldWithoutSharingIsAnError) {
    TempDir dir;
    WriteBytes(dir.path() / "a.dic", "x\r\n");
    // A share mode of 0 makes every other open of the file fail for as long as held lives.
    Handle held(::CreateFileW((dir.path() / "a.dic").c_str(), GENERIC_READ, 0, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_NE(held.get(), INVALID_HANDLE_VALUE);
    auto read = dictionary::ReadDictionary(dir.str(), "a.dic");
    ASSERT_FALSE(read.ok());
    EXPECT_NE(read.error().message.find("「a.dic」"), std::string::npos) << read.error().message;
}

// Another program writing the file: the append waits for no one and changes nothing.
TEST(WindowsAppend, AFileInUseIsAnErrorAndStaysAsItWas) {
    TempDir dir;
    fs::path file = dir.path() / "a.dic";
    WriteBytes(file, "x");
    // FILE_SHARE_READ refuses writers but admits readers, so the append fails while ReadBytes
    // below can still look at the file with this handle open.
    Handle other(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_NE(other.get(), INVALID_HANDLE_VALUE);
    auto st = dictionary::AppendEntry(dir.str(), "a.dic", u"z");
    ASSERT_FALSE(st.ok());
    EXPECT_NE(st.error().message.find("「a.dic」"), std::string::npos) << st.error().message;
    EXPECT_EQ(ReadBytes(file), "x");
}

// The folder would take a replacement: the file's own attribute still refuses the append, and a
// taken one leaves nothing beside the file.
TEST(WindowsAppend, AReadOnlyFileIsRefusedAndATakenAppendLeavesNoTemporaryFile) {
    TempDir dir;
    fs::path ro = dir.path() / "ro.dic";
    WriteBytes(ro, "x\r\n");
    ASSERT_TRUE(::SetFileAttributesW(ro.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(dictionary::AppendEntry(dir.str(), "ro.dic", u"z").ok());
    // The check must agree with the append, so that asking first gives the same answer as trying.
    EXPECT_FALSE(dictionary::CheckAppend(dir.str(), "ro.dic", u"z").ok());
    EXPECT_EQ(ReadBytes(ro), "x\r\n");
    ::SetFileAttributesW(ro.c_str(), FILE_ATTRIBUTE_NORMAL);

    // The added lines take the ending the file already uses: after "x\n" both entries end in a
    // bare LF, not in the CR LF given to an empty file.
    WriteBytes(dir.path() / "a.dic", "x\n");
    ASSERT_TRUE(dictionary::AppendEntries(dir.str(), "a.dic", {u"y", u"z"}).ok());
    EXPECT_EQ(ReadBytes(dir.path() / "a.dic"), "x\ny\nz\n");
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir.path()))
        names.push_back(e.path().filename().string());
    // directory_iterator promises no order, so the names are sorted before comparing. ro.dic is
    // still there from the first half; a third name would be a leftover of the append.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"a.dic", "ro.dic"}));
}

TEST(WindowsAppend, ADeviceNameOpensNoDevice) {
    TempDir dir;
    // Without the name check, a write to NUL could succeed and lose the entry, so success here
    // would be the harmful result. EXPECT rather than ASSERT lets all three names be tried.
    for (const char* name : {"NUL.dic", "con", "COM1.dic"}) {
        auto st = dictionary::AppendEntry(dir.str(), name, u"z");
        EXPECT_FALSE(st.ok()) << name;
    }
    // Nor may the refused names have been created as ordinary files.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

} // namespace
