#pragma once

#include <QMessageBox>
#include <QRect>

namespace app {

// A message box that stands beside the shown palette instead of under it: no window manager
// stacks a managed window above an unmanaged one, so a box centred on the palette would hide
// its OK button there. Without a palette on screen, the box goes where the window manager
// puts it.
class MessageBox : public QMessageBox {
  public:
    MessageBox(Icon icon, const QString& title, const QString& text, QRect palette);

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    QRect palette_;
};

} // namespace app
