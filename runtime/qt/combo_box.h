#pragma once

#include "runtime/form_runtime.h"

#include <QComboBox>

namespace runtime::qt {

// The chooser: an editable QComboBox with a white field that adds nothing it is given by
// typing; choosing an item with the mouse or the arrow keys raises Click. Its field, and with
// it the fonts, is made when the form first uses the chooser, after the tray icon is up.
class ComboBox : public QComboBox, public runtime::ComboBox {
  public:
    // fieldFilter watches the field from when it is made.
    ComboBox(QWidget* parent, QObject* fieldFilter);

    void AddItem(const std::u16string& text) override;
    std::u16string Text() const override;
    void SetText(const std::u16string& text) override;
    int ListIndex() const override { return currentIndex(); }
    void SetListIndex(int index) override;
    std::u16string List(int index) const override;
    int ListCount() const override { return count(); }
    void Clear() override { clear(); }
    int Height() const override;
    void Move(int left, int top, int width) override;
    void ZOrder() override { raise(); }

  private:
    void makeField() const;
    QObject* fieldFilter_;
    QString textBeforeField_; // the design-time text, set before the form first uses the box
};

} // namespace runtime::qt
