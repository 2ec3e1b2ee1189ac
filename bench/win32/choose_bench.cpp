// Choosing a dictionary on the shown palette under wine: Combo1_Click until the list has been
// painted again, for a dictionary of 100,000 entries ("100000.dic" in the folder beside this
// program) against each shipped one, and reading that file alone, round by round in one run.
// Prints the three medians in µs.
#include "app/form1.h"
#include "dictionary/store.h"
#include "platform/desktop.h"
#include "runtime/win32/win32_runtime.h"

#include <algorithm>
#include <cstdio>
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
    auto choose = [&](int index) {
        form.Combo1.SetListIndex(index);
        double t0 = now_ms();
        form.Combo1_Click();
        RedrawWindow(palette, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        return now_ms() - t0;
    };
    std::vector<double> bigMs, shippedMs, readMs;
    for (int round = 0; round < 5; ++round) {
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
    }
    std::printf("%.0f %.0f %.0f\n", median(bigMs) * 1000, median(shippedMs) * 1000,
                median(readMs) * 1000);
    return 0;
}
