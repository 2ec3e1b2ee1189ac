#pragma once

#include <QListView>
#include <QObject>

class QComboBox;
class QWidget;

namespace runtime::wayland {

// The chooser's list, opened below it inside the palette: Qt's own list is a window of its own
// on the compositor, which the palette is not. A click on a name chooses it as a click in
// Qt's list does; a click elsewhere on the palette closes it.
class ChooserPopup : public QObject {
  public:
    ChooserPopup(QWidget& palette, QComboBox& combo);

    void Open();
    void Close() { view_->hide(); }
    bool IsOpen() const { return view_->isVisible(); }
    QWidget* View() const { return view_; }

  private:
    QWidget& palette_;
    QComboBox& combo_;
    QListView* view_; // a child of the palette
};

} // namespace runtime::wayland
