#include "runtime/qt/combo_box.h"

namespace runtime::qt {

ComboBox::ComboBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    QPalette white = palette();
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    connect(this, &QComboBox::activated, this, [this](int) {
        if (Click)
            Click();
    });
}

void ComboBox::AddItem(const std::u16string& text) {
    addItem(QString::fromStdU16String(text));
}

std::u16string ComboBox::Text() const {
    return currentText().toStdU16String();
}

void ComboBox::SetText(const std::u16string& text) {
    setEditText(QString::fromStdU16String(text));
}

std::u16string ComboBox::List(int index) const {
    return itemText(index).toStdU16String();
}

// The closed box's height is its font's.
void ComboBox::Move(int left, int top, int width) {
    setGeometry(left, top, width, sizeHint().height());
}

} // namespace runtime::qt
