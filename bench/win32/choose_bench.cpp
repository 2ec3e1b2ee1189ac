// Choosing a dictionary on the shown palette under wine: Combo1_Click until the list has been
// painted again, for a dictionary of 100,000 entries ("100000.dic" in the folder beside this
// program) against each shipped one, and reading that file alone, round by round in one run.
// Prints the three medians in µs on the first line; then the medians of the choice's parts
// (reading the file, its entries from the bytes, clearing the list, giving it the entries,
// painting) for the large file, and for a shipped one, a line each; last, three references:
// the large file decoded in one call of Windows' converter, its list's scroll bar drawn once,
// and fresh memory of its decoded text's size written once.
#include "app/form1.h"
#include "dictionary/detail.h"
#include "dictionary/store.h"
#include "platform/desktop.h"
#include "runtime/win32/list_box.h"
#include "runtime/win32/win32_runtime.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#undef CreateDesktop

namespace {

class QuietShell : public tray::Shell {
  public:
    int Shell_NotifyIconA(tray::DWORD, const tray::NOTIFYICONDATA*) override { return 1; }
};

double now_ms() {
    static LARGE_INTEGER hz = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(hz.QuadPart);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? -1 : v[v.size() / 2];
}

// The file's bytes as the store's reader takes them: one open, one read of the whole.
std::string fileBytes(const std::wstring& path) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return {};
    LARGE_INTEGER size{};
    GetFileSizeEx(h, &size);
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD n = 0;
    if (!ReadFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr))
        n = 0;
    bytes.resize(n);
    CloseHandle(h);
    return bytes;
}

std::wstring programDir() {
    wchar_t buf[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
    std::wstring dir(buf, n);
    return dir.substr(0, dir.find_last_of(L'\\') + 1);
}

} // namespace

int main() {
    std::unique_ptr<platform::Desktop> desktop = platform::CreateDesktop();
    runtime::win32::Win32Runtime rt(std::make_unique<QuietShell>());
    app::Form1 form(rt, *desktop);
    form.Form_Load();
    if (form.Unloaded())
        return 1;
    form.Timer1.SetEnabled(false);
    form.Timer2.SetEnabled(false);
    form.Me.Show();
    int big = -1;
    std::vector<int> shipped;
    for (int i = 0; i < form.Combo1.ListCount(); ++i) {
        if (form.Combo1.List(i) == u"100000.dic")
            big = i;
        else
            shipped.push_back(i);
    }
    if (big < 0 || shipped.empty())
        return 1;
    ::HWND palette = rt.Window().Handle();
    auto paint = [&] {
        RedrawWindow(palette, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    };
    auto choose = [&](int index) {
        form.Combo1.SetListIndex(index);
        double t0 = now_ms();
        form.Combo1_Click();
        paint();
        return now_ms() - t0;
    };
    std::wstring folder = programDir() + L"\u9854\u6587\u5b57\u8f9e\u66f8\\";
    std::wstring bigPath = folder + L"100000.dic";
    std::u16string firstShipped = form.Combo1.List(shipped.front());
    std::wstring shippedPath = folder + std::wstring(firstShipped.begin(), firstShipped.end());
    struct Parts {
        std::vector<double> read, decode, clear, count, paint;
    } bigParts, shippedParts;
    std::vector<double> oneCall, bar, fresh;
    ::HWND listHandle = dynamic_cast<runtime::win32::ListBox&>(form.List1).Handle();
    auto timed = [](std::vector<double>& ms, auto&& f) {
        double t0 = now_ms();
        f();
        ms.push_back(now_ms() - t0);
    };
    // The choice piece by piece, after the other list was shown: the file's bytes, their
    // entries, clearing the list shown, giving it the entries, and painting.
    auto pieces = [&](const std::wstring& path, int other, Parts& parts) {
        form.Combo1.SetListIndex(other);
        form.Combo1_Click();
        paint();
        std::string bytes;
        timed(parts.read, [&] { bytes = fileBytes(path); });
        dictionary::Entries parsed;
        timed(parts.decode, [&] { parsed = dictionary::detail::EntriesFromBytes(bytes); });
        timed(parts.clear, [&] { form.List1.Clear(); });
        timed(parts.count, [&] { form.List1.AddItems(std::move(parsed)); });
        timed(parts.paint, paint);
        return bytes;
    };
    std::vector<double> bigMs, shippedMs, readMs;
    for (int round = 0; round < 7; ++round) {
        for (int i : shipped)
            shippedMs.push_back(choose(i));
        bigMs.push_back(choose(big));
        if (form.List1.ListCount() != 100000)
            return 1;
        double t0 = now_ms();
        auto entries = dictionary::ReadDictionary(form.DictionaryFolder(), "100000.dic");
        readMs.push_back(now_ms() - t0);
        if (!entries || entries.value().size() != 100000)
            return 1;

        std::string bytes = pieces(bigPath, shipped.front(), bigParts);
        if (form.List1.ListCount() != 100000)
            return 1;
        // What no list of that length can leave out: its scroll bar, drawn once.
        timed(bar, [&] { SendMessageW(listHandle, WM_NCPAINT, 1, 0); });
        pieces(shippedPath, big, shippedParts);
        // What decoding the file cannot do without: the converter, and the decoded text's memory.
        std::u16string wide(bytes.size(), u'\0');
        int units = 0;
        timed(oneCall, [&] {
            units = MultiByteToWideChar(
                932, MB_ERR_INVALID_CHARS, bytes.data(), static_cast<int>(bytes.size()),
                reinterpret_cast<wchar_t*>(wide.data()), static_cast<int>(wide.size()));
        });
        timed(fresh, [&] {
            std::size_t size = static_cast<std::size_t>(units) * sizeof(char16_t);
            HANDLE heap = GetProcessHeap();
            if (void* p = HeapAlloc(heap, 0, size)) {
                std::memset(p, 1, size);
                HeapFree(heap, 0, p);
            }
        });
    }
    std::printf("%.0f %.0f %.0f\n", median(bigMs) * 1000, median(shippedMs) * 1000,
                median(readMs) * 1000);
    for (const Parts* p : {&bigParts, &shippedParts})
        std::printf("%.0f %.0f %.0f %.0f %.0f\n", median(p->read) * 1000, median(p->decode) * 1000,
                    median(p->clear) * 1000, median(p->count) * 1000, median(p->paint) * 1000);
    std::printf("%.0f %.0f %.0f\n", median(oneCall) * 1000, median(bar) * 1000,
                median(fresh) * 1000);
    return 0;
}
