// What Explorer and Windows read from mokorie.exe itself: the icon at every size, the version
// and the manifest.
#include "resources/icon_pixels.h"
#include "tests/win32/runtime/runtime_fixture.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace runtime::win32::testing {
namespace {

#pragma pack(push, 2)
// One size in the icon group as it is stored in the file. Packed to 2 bytes it takes 14, with id
// straight after bytes; the usual alignment would pad it to 16, and every entry after the first
// would be read from the wrong place.
struct GroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

// Opens the program as data, so its resources can be read while none of its code runs. TearDown
// runs even when the assertion in SetUp fails, hence its check of exe.
class Win32ProgramFile : public ::testing::Test {
  protected:
    void SetUp() override {
        exe = LoadLibraryExW(L"" MOKORIE_EXE, nullptr,
                             LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_TRUE(exe) << "cannot open " MOKORIE_EXE;
    }
    void TearDown() override {
        if (exe)
            FreeLibrary(exe);
    }
    // Finds a resource and gives its bytes where they lie in the opened file, without a copy, so
    // the view is good only until TearDown frees the module. Each step runs only if the one before
    // it succeeded; a resource that is not there gives an empty view.
    std::string_view Resource(LPCWSTR name, LPCWSTR type) {
        HRSRC r = FindResourceW(exe, name, type);
        HGLOBAL g = r ? LoadResource(exe, r) : nullptr;
        const void* p = g ? LockResource(g) : nullptr;
        return p ? std::string_view(static_cast<const char*>(p), SizeofResource(exe, r))
                 : std::string_view();
    }
    HMODULE exe = nullptr;
};

// Each size drawn from the pixel rule: black, then red from the same fraction of the width.
TEST_F(Win32ProgramFile, HoldsTheIconAtEverySizeIn32BitColour) {
    std::string_view group = Resource(MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    ASSERT_GE(group.size(), sizeof(GroupHeader));
    auto* header = reinterpret_cast<const GroupHeader*>(group.data());
    // The size must come out exactly: 6 bytes of header and 14 for each entry, which makes 118 for
    // the eight sizes expected below. It also guards the loop, which trusts the count.
    ASSERT_EQ(group.size(), sizeof(GroupHeader) + header->count * sizeof(GroupEntry));
    auto* entries = reinterpret_cast<const GroupEntry*>(header + 1);
    std::vector<int> sizes;
    for (int i = 0; i < header->count; ++i) {
        // The width is one byte and cannot hold 256, so the format stores that size as 0.
        sizes.push_back(entries[i].width ? entries[i].width : 256);
        EXPECT_EQ(entries[i].bitCount, 32) << sizes.back();
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 20, 24, 32, 40, 48, 64, 256}));

    for (int n : sizes) {
        auto* dir = reinterpret_cast<PBYTE>(const_cast<char*>(group.data()));
        // Lets Windows pick the entry for this size, as it would when showing the icon, so the
        // directory is tested along with the picture.
        int id = LookupIconIdFromDirectoryEx(dir, TRUE, n, n, LR_DEFAULTCOLOR);
        std::string_view image = Resource(MAKEINTRESOURCEW(id), RT_ICON);
        ASSERT_FALSE(image.empty()) << n;
        auto* bits = reinterpret_cast<const BITMAPINFOHEADER*>(image.data());
        EXPECT_EQ(bits->biWidth, n);
        EXPECT_EQ(bits->biBitCount, 32);
        // The colour rows, bottom-up, blue green red alpha; every pixel opaque.
        auto* pixels = reinterpret_cast<const BYTE*>(bits + 1);
        int wrong = 0;
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Rows are stored from the bottom up: with n = 16, the top row y = 0 starts at
                // pixel 15 * 16 = 240, which is byte 960.
                const BYTE* px = pixels + 4 * ((n - 1 - y) * n + x);
                // Scales the position to the rule's own grid, rounding down, so that every size
                // has its colours at the same fractions of the width: x = n / 2 reads column
                // kIconSize / 2. The icon checked is the one that is not paused.
                resources::Rgb want = resources::kIconColours[resources::IconPixel(
                    false, x * resources::kIconSize / n, y * resources::kIconSize / n)];
                wrong += px[0] != want.b || px[1] != want.g || px[2] != want.r || px[3] != 0xFF;
            }
        EXPECT_EQ(wrong, 0) << n;
        EXPECT_EQ(pixels[4 * (n / 2)], 0) << n << ": black on the left";
        // The red byte of the bottom row's last pixel: with n = 16, byte 4 * 15 + 2 = 62.
        EXPECT_EQ(pixels[4 * (n - 1) + 2], 0xFF) << n << ": red on the right";
        ::HICON icon = CreateIconFromResourceEx(
            reinterpret_cast<PBYTE>(const_cast<char*>(image.data())),
            static_cast<DWORD>(image.size()), TRUE, 0x30000, n, n, LR_DEFAULTCOLOR);
        EXPECT_TRUE(icon) << n << ": Windows makes an icon of it";
        if (icon)
            DestroyIcon(icon);
    }
}

std::wstring versionString(const std::vector<BYTE>& info, const wchar_t* name) {
    std::wstring path = std::wstring(L"\\StringFileInfo\\041104B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || !value)
        return L"<none>";
    return std::wstring(static_cast<const wchar_t*>(value)).substr(0, length);
}

TEST_F(Win32ProgramFile, CarriesTheVersionNameAndLicenceExplorerShows) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(L"" MOKORIE_EXE, &ignored);
    ASSERT_GT(size, 0u);
    // Must outlive fixed, which points into this buffer and is not a copy.
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(L"" MOKORIE_EXE, 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The major number is the high half and the minor the low: 1.2 would be 0x00010002.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(MOKORIE_VERSION_MINOR, MOKORIE_VERSION_MAJOR));
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(versionString(info, L"FileVersion"), L"" MOKORIE_VERSION_QUAD);
    EXPECT_EQ(versionString(info, L"ProductName"), L"顔文字もこりえ (mokorie)");
    EXPECT_NE(versionString(info, L"FileDescription").find(L"kaomoji"), std::wstring::npos);
    EXPECT_NE(versionString(info, L"LegalCopyright").find(L"MIT License"), std::wstring::npos);
}

TEST_F(Win32ProgramFile, ItsManifestAsksForPerMonitorDpiTheNewestWindowsAndNoElevation) {
    std::string_view manifest = Resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_FALSE(manifest.empty());
    // The manifest is searched as plain text, so the spelling, the quotes and the order of
    // attributes have to match and not only the meaning.
    for (const char* want :
         {"<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">"
          "PerMonitorV2",
          "<dpiAware xmlns=\"http://schemas.microsoft.com/SMI/2005/WindowsSettings\">true/pm<",
          "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>",
          "<requestedExecutionLevel level=\"asInvoker\"", "Microsoft.Windows.Common-Controls",
          "version=\"" MOKORIE_VERSION_QUAD "\""})
        EXPECT_NE(manifest.find(want), std::string_view::npos) << want;
}

} // namespace
} // namespace runtime::win32::testing
