#include "app/form1.h"

#include "app/geometry.h"
#include "app/texts.h"
#include "dictionary/store.h"

#include <cstdio>

namespace app {
namespace {

void reportCause(const std::string& cause) {
    std::fprintf(stderr, "mokorie: %s\n", cause.c_str());
}

} // namespace

void Form1::Form_Load() {
    // Every step's failure ends start-up on the one failure path.
    if (LoadSteps() == LoadEnd::Failed)
        StartupFailure();
}

Form1::LoadEnd Form1::LoadSteps() {
    platform::Desktop& d = rt_.desktop;
    lngWindowHandleForeground = d.GetForegroundWindow();
    std::optional<std::int32_t> f = RoundHalfEven32(d.TwipsPerPixelY());
    if (!f)
        return LoadEnd::Failed;

    if (rt_.prevInstance && rt_.prevInstance()) {
        Unload(0);
        return LoadEnd::EarlierCopy;
    }
    AddTrayIcon(texts::kRunningTip, Picture1);

    platform::RECT workArea;
    d.SystemParametersInfoA(platform::SPI_GETWORKAREA, 0, &workArea, 0);
    std::int32_t c = d.GetSystemMetrics(platform::SM_CYCAPTION);
    std::optional<float> formHeight = PaletteHeightTwips(workArea, c, *f);
    if (!formHeight) {
        reportCause("the work area's height in twips is out of range");
        return LoadEnd::Failed;
    }
    Height = *formHeight;
    Width = kPaletteTwips;
    Left = static_cast<float>(d.ScreenWidthTwips()) - static_cast<float>(kPaletteTwips);
    Top = static_cast<float>((static_cast<double>(workArea.top) + c) * *f);
    ApplyTwips();

    auto files = dictionary::ListFolder(folder_);
    if (!files) {
        reportCause(files.error().message);
        return LoadEnd::Failed;
    }
    File1 = files.value();

    Combo1->setGeometry(0, 0, width(), Combo1->sizeHint().height());
    FillCombo1();
    Combo1->raise();
    float listTop = 0.0f + static_cast<float>(Combo1->height());
    float listHeight = static_cast<float>(height()) - static_cast<float>(Combo1->height());
    List1->setGeometry(0, static_cast<int>(listTop), width(), static_cast<int>(listHeight));
    DicName = Combo1->currentText();

    auto entries = dictionary::ReadDictionary(folder_, DicName.toStdString());
    if (!entries) {
        reportCause(entries.error().message);
        return LoadEnd::Failed;
    }
    AddEntries(entries.value());

    HideForm();
    d.SetForegroundWindow(lngWindowHandleForeground);
    return LoadEnd::Loaded;
}

void Form1::FillCombo1() {
    std::vector<std::string> names = dictionary::DictionaryNames(File1);
    for (const std::string& name : names)
        Combo1->addItem(QString::fromStdString(name));
    // From the last to the first, so that the first dictionary's name stands; loads nothing.
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        Combo1->setEditText(QString::fromStdString(*it));
}

void Form1::StartupFailure() {
    MsgBox(texts::kStartupFailure, vbOKOnly | vbCritical, texts::kStartupFailureTitle);
    RemoveTrayIcon();
    Unload(1);
}

} // namespace app
