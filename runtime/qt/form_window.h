/*
 * Joins the runtime's Form interface to a top-level widget that holds the list and the chooser.
 * Pointer movement, key presses in the chooser and drops arrive through the protected overrides,
 * which pass them to the form's handlers or to List1.
 */
#pragma once

#include "runtime/form_runtime.h"
#include "runtime/qt/combo_box.h"
#include "runtime/qt/list_box.h"

#include <QWidget>

namespace runtime::qt {

// Form1's window: borderless, unmanaged and never focused when it appears, holding the list
// and the chooser.
class FormWindow : public QWidget, public runtime::Form {
  public:
    FormWindow();

    void SetCaption(const std::u16string& text) override;
    void Show() override { show(); }
    // Does nothing while an entry is being dragged out, so the caller has to ask again later.
    void Hide() override;
    bool Visible() const override { return isVisible(); }
    void Move(int left, int top, int width, int height) override;
    int ScaleWidth() const override { return width(); }
    int ScaleHeight() const override { return height(); }
    HWND hWnd() const override { return hWnd_; }
    HICON Icon() const override { return icon_; }
    void SetIconHandle(HICON icon) { icon_ = icon; }
    void Unload(int exitCode) override;

    // Both children are owned by the window as their Qt parent; do not delete them.
    ListBox* List1;
    ComboBox* Combo1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    HWND hWnd_ = 0;
    HICON icon_ = 0;
};

} // namespace runtime::qt
