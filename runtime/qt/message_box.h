#pragma once

#include <QMessageBox>
#include <QRect>

namespace runtime::qt {

// A message box centred on the monitor where the palette stands, and never under the shown
// palette: no window manager stacks a managed window above an unmanaged one, so a box it
// covered would hide its OK button there. With Cancel, Escape and closing the box are Cancel.
class MessageBox : public QMessageBox {
  public:
    MessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
               QRect palette, bool paletteShown);

  protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;

  private:
    QRect WithoutMonitors();

    QRect palette_;
    bool paletteShown_;
};

} // namespace runtime::qt
