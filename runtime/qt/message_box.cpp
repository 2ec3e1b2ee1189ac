#include "runtime/qt/message_box.h"

#include "platform/x11/screen_size.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLayout>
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

// Without an active RandR monitor the toolkit's screen has no size, and QMessageBox sizes
// itself to nothing by it, which is never mapped: the box takes its own size within the X
// screen, which is the area it stands in.
QRect MessageBox::WithoutMonitors() {
    std::optional<platform::RECT> r = platform::x11::XScreenRect();
    QRect area = r ? QRect(r->left, r->top, r->right - r->left, r->bottom - r->top) : QRect();
    QSize size = layout() ? layout()->totalSizeHint() : sizeHint();
    if (!area.isEmpty())
        size = size.boundedTo(area.size());
    if (width() <= 0 || height() <= 0)
        setFixedSize(size);
    return area.isEmpty() ? QRect(QPoint(0, 0), size) : area;
}

// QMessageBox sizes itself again at each layout request, by the screen: without a size of the
// screen's that would undo the size above and unmap the box.
bool MessageBox::event(QEvent* e) {
    if (e->type() == QEvent::LayoutRequest &&
        (!screen() || screen()->availableGeometry().isEmpty()))
        // NOLINTNEXTLINE(bugprone-parent-virtual-call): QMessageBox's is what undoes it.
        return QDialog::event(e);
    return QMessageBox::event(e);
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
    if (area.isEmpty())
        area = WithoutMonitors();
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
