#pragma once

#include "runtime/form_runtime.h"

#include <QComboBox>

namespace runtime::qt {

// The chooser: an editable QComboBox with a white field that adds nothing it is given by
// typing; choosing an item with the mouse or the arrow keys raises Click.
class ComboBox : public QComboBox, public runtime::ComboBox {
  public:
    explicit ComboBox(QWidget* parent);

    void AddItem(const std::u16string& text) override;
    std::u16string Text() const override;
    void SetText(const std::u16string& text) override;
    int ListIndex() const override { return currentIndex(); }
    void SetListIndex(int index) override { setCurrentIndex(index); }
    std::u16string List(int index) const override;
    int ListCount() const override { return count(); }
    void Clear() override { clear(); }
    int Height() const override { return height(); }
    void Move(int left, int top, int width) override;
    void ZOrder() override { raise(); }
};

} // namespace runtime::qt
