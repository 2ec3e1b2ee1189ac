#pragma once

#include <cstdint>

// The screen's measures that the strip test asks for at every tick: they change only with the
// display, its settings or a monitor's scale, so they are read once and again after the form's
// window has been told of such a change; the next tick sees the new ones.
namespace platform::win32 {

// What is asked of Windows to know the measures.
class ScreenQueries {
  public:
    virtual ~ScreenQueries() = default;
    virtual int ScreenWidthPixels() = 0; // the primary screen
    struct Dpi {
        int x = 0, y = 0;
    };
    virtual Dpi EdgeDpi() = 0; // of the monitor at the screen's right edge
};

// The real queries.
ScreenQueries& WindowsScreen();

// Called by the form's window on WM_DISPLAYCHANGE, WM_SETTINGCHANGE and WM_DPICHANGED.
void NoteScreenChange();
std::uint32_t ScreenChanges();

class ScreenMeasures {
  public:
    explicit ScreenMeasures(ScreenQueries& queries) : queries_(queries) {}
    double TwipsPerPixelX();
    double TwipsPerPixelY();
    double ScreenWidthTwips();

  private:
    void Refresh();

    ScreenQueries& queries_;
    bool read_ = false;
    std::uint32_t seen_ = 0;
    double twipsX_ = 0, twipsY_ = 0, widthTwips_ = 0;
};

} // namespace platform::win32
