// Choosing a dictionary of 100,000 entries: Combo1_Click until the list is filled, against
// reading the same file alone, in one run. Offscreen Qt with the fake desktop.
#include "app/form1.h"
#include "dictionary/store.h"
#include "platform/fake/fake_desktop.h"
#include "tests/qt/test_runtime.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    // Must come before QApplication, whose constructor chooses the platform plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    fs::path dir = fs::temp_directory_path() / "mokorie-choose-bench";
    // A run that stops early with 1 leaves its folder behind, so the next one clears it first.
    fs::remove_all(dir);
    fs::create_directories(dir / "顔文字辞書");
    std::ofstream(dir / "顔文字辞書" / "a.dic", std::ios::binary) << "(^^)\r\n";
    {
        std::ofstream big(dir / "顔文字辞書" / "b.dic", std::ios::binary);
        for (int i = 0; i < 100000; ++i)
            big << "(\x81\x45\x83\xd6\x81\x45) " << i << " \x8a\xe7\x95\xb6\x8e\x9a\r\n";
    }
    platform::FakeDesktop desktop;
    qt_test::TestRuntime rt(qt_test::Unseen(), dir.string(),
                            [](const std::u16string&, int, const std::u16string&) { return 1; });
    app::Form1 form(rt, desktop);
    form.Form_Load();
    std::string folder = form.DictionaryFolder();

    std::vector<double> choose, read;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer t;
        // The selection is moved before the clock starts; only the click handler's work is timed.
        form.Combo1.SetListIndex(1);
        t.start();
        form.Combo1_Click();
        choose.push_back(t.nsecsElapsed() / 1e6);
        // Also guards the index: had entry 1 been another dictionary than b.dic, the count would
        // differ and no time would be printed.
        if (form.List1.ListCount() != 100000)
            return 1;
        // Goes back to the small dictionary untimed, so that each round's timed click has to
        // replace a short list with the long one.
        form.Combo1.SetListIndex(0);
        form.Combo1_Click();
        t.restart();
        auto entries = dictionary::ReadDictionary(folder, "b.dic");
        read.push_back(t.nsecsElapsed() / 1e6);
        if (!entries || entries.value().size() != 100000)
            return 1;
    }
    std::sort(choose.begin(), choose.end());
    std::sort(read.begin(), read.end());
    // Of five sorted samples, index 2 is the median, so one slow round cannot shift the result.
    // Choosing comes first, then reading, in whole milliseconds.
    std::printf("%.0f %.0f\n", choose[2], read[2]);
    fs::remove_all(dir);
    return 0;
}
