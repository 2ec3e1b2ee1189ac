#include "app/form1.h"

#include "app/geometry.h"
#include "app/texts.h"
#include "dictionary/folder.h"
#include "dictionary/names.h"
#include "dictionary/store.h"

#include <cstdio>
#include <utility>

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
    platform::Desktop& d = desktop_;
    lngWindowHandleForeground = d.GetForegroundWindow();
    std::optional<std::int32_t> f = RoundHalfEven32(d.TwipsPerPixelY());
    if (!f)
        return LoadEnd::Failed;

    platform::InstanceCheck earlier = rt_.PrevInstance();
    if (earlier.state == platform::InstanceCheck::Failed) {
        // Without the claim a second copy could run beside this one.
        reportCause(earlier.cause);
        return LoadEnd::Failed;
    }
    if (earlier.state == platform::InstanceCheck::Earlier) {
        Unload(0);
        return LoadEnd::EarlierCopy;
    }
    AddTrayIcon(texts::kRunningTip, Picture1);

    platform::RECT workArea;
    d.SystemParametersInfoA(platform::SPI_GETWORKAREA, 0, &workArea, 0);
    if (!PlaceForm(workArea, *f)) {
        reportCause("the work area's height in twips is out of range");
        return LoadEnd::Failed;
    }

    // An installed copy makes the user's own folder here, on the user's first start.
    auto folder = dictionary::DictionaryFolder(dictionary::PlacesFor(rt_.AppPath()));
    if (!folder) {
        reportCause(folder.error().message);
        return LoadEnd::Failed;
    }
    folder_ = folder.value();
    auto files = dictionary::ListFolder(folder_);
    if (!files) {
        reportCause(files.error().message);
        return LoadEnd::Failed;
    }
    File1 = files.value();

    PlaceCombo1();
    FillCombo1();
    Combo1.ZOrder();
    PlaceList1();
    DicName = Combo1.Text();

    auto entries = dictionary::ReadDictionary(folder_, NameBytes(DicName));
    if (!entries) {
        reportCause(entries.error().message);
        return LoadEnd::Failed;
    }
    List1.AddItems(std::move(entries).value());
    listed_ = DicName;

    Me.Hide();
    d.SetForegroundWindow(lngWindowHandleForeground);
    return LoadEnd::Loaded;
}

// The height from the work area less one caption, the width of the strip, the right edge on
// the screen's.
bool Form1::PlaceForm(const platform::RECT& workArea, std::int32_t f) {
    platform::Desktop& d = desktop_;
    std::int32_t c = d.GetSystemMetrics(platform::SM_CYCAPTION);
    std::optional<float> formHeight = PaletteHeightTwips(workArea, c, f);
    if (!formHeight)
        return false;
    Height = *formHeight;
    Width = kPaletteTwips;
    double screenTwips = d.ScreenWidthTwips();
    Left = static_cast<float>(screenTwips) - static_cast<float>(kPaletteTwips);
    Top = static_cast<float>((static_cast<double>(workArea.top) + c) * f);
    ApplyTwips();
    placedFor_ = {workArea, screenTwips, f};
    return true;
}

void Form1::PlaceCombo1() {
    Combo1.Move(0, 0, Me.ScaleWidth());
}

void Form1::PlaceList1() {
    float listTop = 0.0f + static_cast<float>(Combo1.Height());
    float listHeight = static_cast<float>(Me.ScaleHeight()) - static_cast<float>(Combo1.Height());
    List1.Move(0, static_cast<int>(listTop), Me.ScaleWidth(), static_cast<int>(listHeight));
}

// A screen, monitor or work area that changed since the palette was placed places it again by
// the same rules, so that it stands at the new right edge; nothing else of start-up runs.
void Form1::FollowScreen() {
    platform::Desktop& d = desktop_;
    platform::RECT workArea;
    d.SystemParametersInfoA(platform::SPI_GETWORKAREA, 0, &workArea, 0);
    std::optional<std::int32_t> f = RoundHalfEven32(d.TwipsPerPixelY());
    if (!f || PlacedFor{workArea, d.ScreenWidthTwips(), *f} == placedFor_)
        return;
    // A height out of range keeps the place the palette has.
    if (PlaceForm(workArea, *f)) {
        PlaceCombo1();
        PlaceList1();
    }
}

void Form1::FillCombo1() {
    std::vector<std::string> names = dictionary::DictionaryNames(File1);
    // Each item keeps its name's bytes: a name that is not UTF-8 is opened by them.
    for (const std::string& name : names) {
        Combo1.AddItem(dictionary::NameForDisplay(name));
        comboNames_.push_back(name);
    }
    // From the last to the first, so that the first dictionary's name stands; loads nothing.
    for (auto it = names.rbegin(); it != names.rend(); ++it)
        Combo1.SetText(dictionary::NameForDisplay(*it));
}

// The chooser lists the folder as it is now, so that files added while the program runs can be
// chosen; its text stays, and the item of that name becomes the current one, so that an arrow
// key goes on from it. Whether the text names a listed dictionary; a folder that cannot be
// listed leaves the chooser as it was.
bool Form1::RefillCombo1() {
    auto files = dictionary::ListFolder(folder_);
    if (!files)
        return false;
    File1 = std::move(files).value();
    std::u16string text = Combo1.Text();
    Combo1.Clear();
    comboNames_.clear();
    int current = -1;
    for (const std::string& name : dictionary::DictionaryNames(File1)) {
        std::u16string shown = dictionary::NameForDisplay(name);
        if (current < 0 && shown == text)
            current = Combo1.ListCount();
        Combo1.AddItem(shown);
        comboNames_.push_back(name);
    }
    Combo1.SetListIndex(current);
    Combo1.SetText(text);
    return current >= 0;
}

void Form1::StartupFailure() {
    MsgBox(texts::kStartupFailure, vbOKOnly | vbCritical, texts::kStartupFailureTitle);
    RemoveTrayIcon();
    Unload(1);
}

} // namespace app
