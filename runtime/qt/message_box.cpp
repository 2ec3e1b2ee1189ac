#include "runtime/qt/message_box.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace runtime::qt {

MessageBox::MessageBox(Icon icon, const QString& title, const QString& text,
                       StandardButtons buttons, QRect palette, bool paletteShown)
    : QMessageBox(icon, title, text, buttons), palette_(palette), paletteShown_(paletteShown) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // As a Japanese system's own boxes name it.
    if (QAbstractButton* cancel = button(QMessageBox::Cancel))
        cancel->setText(QStringLiteral("キャンセル"));
}

void MessageBox::showEvent(QShowEvent* e) {
    // The box has its final size only once QMessageBox has seen the event.
    QMessageBox::showEvent(e);
    QScreen* screen = QGuiApplication::screenAt(palette_.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect area = screen->availableGeometry();
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    if (paletteShown_ && frame.right() >= palette_.left())
        frame.moveRight(palette_.left() - 1);
    frame.moveLeft(std::max(frame.left(), area.left()));
    frame.moveTop(
        std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
    move(frame.topLeft());
}

} // namespace runtime::qt
