#include "runtime/qt/form_window.h"

#include "resources/icons.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QWindow>

namespace runtime::qt {

FormWindow::FormWindow()
    // No window manager handles the palette, so none gives it the focus when it appears or is
    // clicked (and none moves or frames it): the window the user types in keeps the focus.
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint),
      List1(new ListBox(this)), Combo1(new ComboBox(this, this)) {
    setWindowIcon(QIcon(QPixmap::fromImage(resources::RunningIcon())));
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    // Appearing at the edge must not take the keyboard from the window the user types in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setMouseTracking(true);
    setAcceptDrops(true);
    Combo1->installEventFilter(this);
    setTabOrder(List1, Combo1);
    hWnd_ = static_cast<HWND>(winId());
}

void FormWindow::SetCaption(const std::u16string& text) {
    setWindowTitle(QString::fromStdU16String(text));
}

void FormWindow::Hide() {
    // Unmapping the window a drag started from would end the drag on X11; the next tick
    // after the drop hides it.
    if (isVisible() && !List1->Dragging())
        hide();
}

void FormWindow::Move(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
}

void FormWindow::Unload(int exitCode) {
    QCoreApplication::exit(exitCode);
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    // Typing into the chooser needs the keyboard: the palette takes the focus for that moment,
    // and the hand-backs of the timers and the list return it to the paste target.
    QLineEdit* field = Combo1->lineEdit();
    if ((watched == Combo1 || (field && watched == field)) &&
        event->type() == QEvent::MouseButtonPress) {
        if (QWindow* w = windowHandle(); w && !w->isActive())
            w->requestActivate();
    }
    // Enter in the chooser's field neither adds the text to the list nor chooses an item by
    // itself: the form decides.
    if (field && watched == field && event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (Combo1->KeyPress)
                Combo1->KeyPress(vbKeyReturn);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Until the window manager's first report after the first showing, Qt may place the window at
// the origin and so miss the list under a drop; the list covers the palette, so the palette
// takes such drops for it.
void FormWindow::dragEnterEvent(QDragEnterEvent* e) {
    ListBox::AcceptText(e);
}
void FormWindow::dragMoveEvent(QDragMoveEvent* e) {
    ListBox::AcceptText(e);
}
void FormWindow::dropEvent(QDropEvent* e) {
    List1->TakeDrop(e);
}

void FormWindow::mouseMoveEvent(QMouseEvent* e) {
    if (MouseMove)
        MouseMove(0, 0, static_cast<float>(e->position().x()),
                  static_cast<float>(e->position().y()));
}

} // namespace runtime::qt
