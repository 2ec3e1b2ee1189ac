/*
 * Checks how a tray record with 32-bit handles is widened to the platform's NOTIFYICONDATAA, and
 * how the program's folder is taken from its path. Widened fields are read as raw bytes at their
 * offsets, so a wrong place shows as well as a wrong value.
 */
#include "runtime/win32/app_path.h"
#include "tray/notifyicondata.h"
#include "tray/win32/widen_record.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ostream>

namespace {

using tray::win32::WidenRecord;

// Reads width bytes, at most 8, as a number. They fill the low end of a zeroed value, as Windows
// is little-endian: 45 23 01 80 gives 0x80012345, with no sign extension added here.
std::uint64_t bytesAt(const void* p, std::size_t offset, std::size_t width) {
    std::uint64_t v = 0;
    std::memcpy(&v, static_cast<const std::uint8_t*>(p) + offset, width);
    return v;
}

TEST(WidenRecord, CarriesEveryFieldAtThePlatformsOffsets) {
    // A window and an icon whose handles have the top bit set: sign-extended, as Windows does.
    tray::NOTIFYICONDATA add =
        tray::AddRecord(static_cast<tray::HWND>(0x80012345), 0xFFFF0042u, u"顔文字もこりえ動作中");
    auto wide = WidenRecord(add);
    ASSERT_TRUE(wide);
    const NOTIFYICONDATAA& w = *wide;
    EXPECT_EQ(bytesAt(&w, offsetof(NOTIFYICONDATAA, cbSize), 4), NOTIFYICONDATAA_V1_SIZE);
    EXPECT_EQ(bytesAt(&w, offsetof(NOTIFYICONDATAA, hWnd), sizeof(void*)),
              sizeof(void*) == 8 ? 0xFFFFFFFF80012345ull : 0x80012345ull);
    EXPECT_EQ(bytesAt(&w, offsetof(NOTIFYICONDATAA, uID), 4), 0u);
    EXPECT_EQ(bytesAt(&w, offsetof(NOTIFYICONDATAA, uFlags), 4), 7u);
    EXPECT_EQ(bytesAt(&w, offsetof(NOTIFYICONDATAA, uCallbackMessage), 4), 0x200u);
    EXPECT_EQ(bytesAt(&w, offsetof(NOTIFYICONDATAA, hIcon), sizeof(void*)),
              sizeof(void*) == 8 ? 0xFFFFFFFFFFFF0042ull : 0xFFFF0042ull);
    // All 64 bytes are compared, those after the text's NUL included.
    EXPECT_EQ(0, std::memcmp(w.szTip, add.bytes.data() + tray::NOTIFYICONDATA::szTip, 64));
    // The shell reads no further than the first version's fields.
    EXPECT_EQ(NOTIFYICONDATAA_V1_SIZE, offsetof(NOTIFYICONDATAA, szTip) + 64);
}

TEST(WidenRecord, PaddingBetweenFieldsIsZero) {
    auto wide = WidenRecord(tray::DeleteRecord(0x1234, 0x5678));
    ASSERT_TRUE(wide);
    const auto* b = reinterpret_cast<const std::uint8_t*>(&*wide);
    // On x64: after cbSize (4..7) and after uCallbackMessage (28..31).
    for (std::size_t i = offsetof(NOTIFYICONDATAA, cbSize) + 4; i < offsetof(NOTIFYICONDATAA, hWnd);
         ++i)
        EXPECT_EQ(b[i], 0) << i;
    // In a 32-bit build the fields adjoin, so neither loop has a byte to check.
    for (std::size_t i = offsetof(NOTIFYICONDATAA, uCallbackMessage) + 4;
         i < offsetof(NOTIFYICONDATAA, hIcon); ++i)
        EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(wide->uCallbackMessage, 0u);
    EXPECT_EQ(wide->szTip[0], 0);
    // The tip starts with a NUL yet ends in a space: what follows the terminator is carried over
    // as it was, not cleared.
    EXPECT_EQ(wide->szTip[63], ' ');
}

TEST(WidenRecord, RefusesARecordOfAnotherSize) {
    tray::NOTIFYICONDATA odd = tray::AddRecord(1, 2, u"x");
    // Only the size is changed in a record that is otherwise well formed, so the refusal can come
    // from nothing else.
    odd.put32(tray::NOTIFYICONDATA::cbSize, 504);
    EXPECT_FALSE(WidenRecord(odd));
}

// One path to a program and the folder expected from it.
struct FolderCase {
    const char* name;
    const wchar_t* program;
    const wchar_t* folder;
};

// The case's name, not its pointers' bytes, in ctest's list.
inline void PrintTo(const FolderCase& c, std::ostream* os) {
    *os << c.name;
}

class Win32FolderOf : public ::testing::TestWithParam<FolderCase> {};

// A root keeps its backslash because "D:" alone means the current folder on that drive, not its
// root.
TEST_P(Win32FolderOf, HasNoTrailingBackslashButARootsOwn) {
    EXPECT_EQ(runtime::win32::FolderOf(GetParam().program), GetParam().folder);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, Win32FolderOf,
    ::testing::Values(FolderCase{"Folder", L"C:\\Tools\\mokorie.exe", L"C:\\Tools"},
                      FolderCase{"DriveRoot", L"D:\\mokorie.exe", L"D:\\"},
                      FolderCase{"Japanese", L"C:\\顔文字\\もこりえ\\mokorie.exe",
                                 L"C:\\顔文字\\もこりえ"},
                      FolderCase{"Share", L"\\\\server\\share\\mokorie.exe", L"\\\\server\\share"}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

TEST(Win32AppPath, IsThisProgramsFolderInUtf8) {
    wchar_t path[MAX_PATH * 4];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH * 4);
    ASSERT_GT(n, 0u);
    std::string folder = runtime::win32::AppPath();
    ASSERT_FALSE(folder.empty());
    // The first call only measures, and gives 0 if the bytes are not valid UTF-8; the second
    // converts into a string of that length.
    int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, folder.data(),
                                   static_cast<int>(folder.size()), nullptr, 0);
    ASSERT_GT(wide, 0) << "not UTF-8";
    std::wstring back(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, folder.data(), static_cast<int>(folder.size()), back.data(),
                        wide);
    // Adding the backslash makes sure the folder ends where a name in the path ends: "C:\Tools" is
    // compared with the first nine characters, "C:\Tools\", so a name cut short would fail.
    EXPECT_EQ(back + L"\\", std::wstring(path, n).substr(0, back.size() + 1));
}

} // namespace
