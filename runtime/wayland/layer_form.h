#pragma once

#include "platform/wayland/client.h"
#include "platform/wayland/shm_buffer.h"
#include "runtime/form_runtime.h"
#include "runtime/qt/form_window.h"
#include "runtime/wayland/chooser_popup.h"

#include <QObject>
#include <QPointer>

#include <memory>

struct wl_surface;
struct zwlr_layer_surface_v1;

namespace runtime::wayland {

// Form1 as a layer surface above every window at the right edge of the output the pointer
// came in by. The Qt form and its controls stay off the screen: they are drawn into the
// surface's buffer and given the pointer's events, so that they behave as on X11. The surface
// is made anew at each showing, as a layer surface cannot be mapped twice. It never takes the
// keyboard.
class LayerForm : public QObject, public runtime::Form, public platform::wayland::PointerSink {
  public:
    LayerForm(platform::wayland::Connection& c, qt::FormWindow& window);
    ~LayerForm() override;

    void SetCaption(const std::u16string& text) override { w_.SetCaption(text); }
    void Show() override;
    void Hide() override;
    bool Visible() const override { return w_.Visible(); }
    void Move(int left, int top, int width, int height) override;
    int ScaleWidth() const override { return w_.ScaleWidth(); }
    int ScaleHeight() const override { return w_.ScaleHeight(); }
    HWND hWnd() const override { return kHandle; }
    HICON Icon() const override { return w_.Icon(); }
    void Unload(int exitCode) override { w_.Unload(exitCode); }

    // Above every toplevel's handle that the desktop hands out.
    static constexpr HWND kHandle = 0x7fff0001;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void PointerEnter(double x, double y) override;
    void PointerLeave() override;
    void PointerMotion(double x, double y) override;
    void PointerButton(std::uint32_t button, bool pressed) override;
    void PointerAxis(double vertical) override;
    void KeyboardKey(std::uint32_t sym, std::string utf8, bool pressed, bool shift,
                     bool control) override;
    bool TakesDrops() const override { return true; }
    void Dropped(std::string utf8) override;

    static void Configure(void* data, zwlr_layer_surface_v1*, std::uint32_t serial,
                          std::uint32_t width, std::uint32_t height);
    static void Closed(void* data, zwlr_layer_surface_v1*);
    void Destroy();
    void Fit(int width, int height);
    void Render();
    void RenderSoon();
    void Mouse(int type, QPointF at, Qt::MouseButton button);
    void TakeKeyboard();

    platform::wayland::Connection& c_;
    qt::FormWindow& w_;
    wl_surface* surface_ = nullptr;
    zwlr_layer_surface_v1* layer_ = nullptr;
    bool configured_ = false;
    bool keyboard_ = false; // asked for, for the chooser
    int scale_ = 1;         // the output's: the buffer has as many pixels to each of ours
    bool renderPending_ = false;
    std::unique_ptr<platform::wayland::ShmBuffer> buffers_[2];
    ChooserPopup popup_;
    bool swallowRelease_ = false; // of a press that only opened or closed the chooser's list
    QPointF at_;
    Qt::MouseButtons buttons_;
    QPointer<QWidget> grab_; // the widget a press went to, until the release
    QPointF pressAt_;
    int pressedRow_ = -1; // the entry a left press went to, which a move drags out
};

} // namespace runtime::wayland
