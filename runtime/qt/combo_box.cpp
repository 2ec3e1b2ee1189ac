#include "runtime/qt/combo_box.h"

#include <QLineEdit>

namespace runtime::qt {

ComboBox::ComboBox(QWidget* parent, QObject* fieldFilter)
    : QComboBox(parent), fieldFilter_(fieldFilter) {
    setInsertPolicy(QComboBox::NoInsert);
    QPalette white = palette();
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    connect(this, &QComboBox::activated, this, [this](int) {
        if (Click)
            Click();
    });
}

// Making the field lays out text, which loads the font database: the longest step of start-up,
// and not needed for the tray icon.
void ComboBox::makeField() const {
    if (isEditable())
        return;
    auto* self = const_cast<ComboBox*>(this);
    self->setEditable(true);
    self->setInsertPolicy(QComboBox::NoInsert);
    if (fieldFilter_)
        lineEdit()->installEventFilter(fieldFilter_);
    self->setEditText(textBeforeField_);
}

void ComboBox::AddItem(const std::u16string& text) {
    makeField();
    addItem(QString::fromStdU16String(text));
}

std::u16string ComboBox::Text() const {
    makeField();
    return currentText().toStdU16String();
}

void ComboBox::SetText(const std::u16string& text) {
    if (!isEditable()) {
        textBeforeField_ = QString::fromStdU16String(text);
        return;
    }
    setEditText(QString::fromStdU16String(text));
}

void ComboBox::SetListIndex(int index) {
    makeField();
    setCurrentIndex(index);
}

std::u16string ComboBox::List(int index) const {
    return itemText(index).toStdU16String();
}

int ComboBox::Height() const {
    makeField();
    return height();
}

// The closed box's height is its font's.
void ComboBox::Move(int left, int top, int width) {
    makeField();
    setGeometry(left, top, width, sizeHint().height());
}

} // namespace runtime::qt
