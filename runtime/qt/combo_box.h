#pragma once

#include "runtime/form_runtime.h"

#include <QComboBox>

namespace runtime::qt {

// The chooser: an editable QComboBox with a white field that adds nothing it is given by
// typing; choosing an item with the mouse or the arrow keys raises Click, opening its list
// DropDown first, Enter in the field KeyPress (the palette's filter hands it on). Its field is made
// when the palette is first shown (or an item is chosen): laying out the dictionaries' names
// in it loads the Japanese font, which a palette that waits hidden does not need.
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
    void Clear() override;
    int Height() const override;
    void Move(int left, int top, int width) override;
    void ZOrder() override { raise(); }
    void showPopup() override;

  protected:
    void showEvent(QShowEvent* e) override;

  private:
    void makeField() const;
    QObject* fieldFilter_;
    // Until the field is made, the text it is to show, as an editable box would hold it.
    QString textBeforeField_;
};

} // namespace runtime::qt
