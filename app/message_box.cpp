/*
 * A message box with one OK button that stays on top and, given a palette rectangle, opens to its
 * left, level with the pointer.
 */
#include "app/message_box.h"

#include <QCursor>
#include <QScreen>

#include <algorithm>

namespace app {

MessageBox::MessageBox(Icon icon, const QString& title, const QString& text, QRect palette)
    : QMessageBox(icon, title, text, QMessageBox::Ok), palette_(palette) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

void MessageBox::showEvent(QShowEvent* e) {
    // The box has its final size only once QMessageBox has seen the event.
    QMessageBox::showEvent(e);
    if (palette_.isEmpty())
        return;
    QRect area = screen() ? screen()->availableGeometry() : palette_;
    int x = std::max(area.left(), palette_.left() - frameGeometry().width());
    int y = QCursor::pos().y() - frameGeometry().height() / 2;
    // The inner max keeps the upper bound from falling below the lower, as std::clamp requires,
    // when the box is taller than the area.
    y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() - frameGeometry().height()));
    move(x, y);
}

} // namespace app
