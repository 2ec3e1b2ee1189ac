/*
 * Keeps the chooser's text in one of two places: textBeforeField_ while the box is not editable,
 * the line edit once makeField has run. Text, SetText, AddItem and Clear test isEditable() to find
 * the right one. SetListIndex or a show event makes the field, and nothing here takes it away
 * again.
 */
#include "runtime/qt/combo_box.h"

#include <QLineEdit>

namespace runtime::qt {

ComboBox::ComboBox(QWidget* parent, QObject* fieldFilter)
    : QComboBox(parent), fieldFilter_(fieldFilter) {
    setInsertPolicy(QComboBox::NoInsert);
    QPalette white = palette();
    white.setColor(QPalette::Base, Qt::white);
    setPalette(white);
    // activated comes only from the user's choice, so SetListIndex moves the box without raising
    // Click.
    connect(this, &QComboBox::activated, this, [this](int) {
        if (Click)
            Click();
    });
}

void ComboBox::makeField() const {
    if (isEditable())
        return;
    auto* self = const_cast<ComboBox*>(this);
    self->setEditable(true);
    self->setInsertPolicy(QComboBox::NoInsert);
    if (fieldFilter_)
        lineEdit()->installEventFilter(fieldFilter_);
    // Carries over what SetText or the first AddItem stored; turning editable alone would show the
    // current item's text.
    self->setEditText(textBeforeField_);
}

void ComboBox::AddItem(const std::u16string& text) {
    // An editable box shows its first item in the field as it gets it.
    if (!isEditable() && count() == 0)
        textBeforeField_ = QString::fromStdU16String(text);
    addItem(QString::fromStdU16String(text));
}

std::u16string ComboBox::Text() const {
    if (!isEditable())
        return textBeforeField_.toStdU16String();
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
    // The field comes first: made after the choice, it would overwrite the chosen item's text with
    // textBeforeField_.
    makeField();
    setCurrentIndex(index);
}

std::u16string ComboBox::List(int index) const {
    return itemText(index).toStdU16String();
}

void ComboBox::Clear() {
    clear();
    if (!isEditable())
        textBeforeField_.clear();
}

int ComboBox::Height() const {
    return height();
}

// The closed box's height is its font's, with or without the field.
void ComboBox::Move(int left, int top, int width) {
    setGeometry(left, top, width, sizeHint().height());
}

void ComboBox::showPopup() {
    if (DropDown)
        DropDown();
    QComboBox::showPopup();
}

void ComboBox::showEvent(QShowEvent* e) {
    makeField();
    QComboBox::showEvent(e);
}

} // namespace runtime::qt
