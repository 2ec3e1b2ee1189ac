#include "runtime/qt/list_box.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

namespace runtime::qt {
namespace {

bool carriesText(const QMimeData* m) {
    if (!m)
        return false;
    const QStringList formats = m->formats();
    for (const QString& f : formats)
        if (f == QLatin1String("text/plain") || f.startsWith(QLatin1String("text/plain;")))
            return true;
    return false;
}

int buttonCode(Qt::MouseButton b) {
    switch (b) {
    case Qt::LeftButton:
        return vbLeftButton;
    case Qt::RightButton:
        return vbRightButton;
    case Qt::MiddleButton:
        return vbMiddleButton;
    default:
        return 0;
    }
}

int shiftCode(Qt::KeyboardModifiers m) {
    return (m & Qt::ShiftModifier ? vbShiftMask : 0) | (m & Qt::ControlModifier ? vbCtrlMask : 0) |
           (m & Qt::AltModifier ? vbAltMask : 0);
}

} // namespace

ListBox::ListBox(QWidget* parent) : QListView(parent), model_(this) {
    setModel(&model_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true); // keeps a dictionary of a million entries quick to show
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

std::u16string ListBox::Text() const {
    int row = ListIndex();
    return row >= 0 ? List(row) : std::u16string();
}

int ListBox::ListIndex() const {
    QModelIndex current = currentIndex();
    return current.isValid() && selectionModel()->isSelected(current) ? current.row() : -1;
}

void ListBox::SetListIndex(int index) {
    selectionModel()->setCurrentIndex(model_.index(index), QItemSelectionModel::ClearAndSelect);
}

std::u16string ListBox::List(int index) const {
    return std::u16string(model_.Entry(index));
}

void ListBox::Move(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
}

void ListBox::mousePressEvent(QMouseEvent* e) {
    dragged_ = false;
    QListView::mousePressEvent(e);
}

void ListBox::mouseReleaseEvent(QMouseEvent* e) {
    QListView::mouseReleaseEvent(e);
    // The release that ends a drag of an entry is not a click on it.
    if (dragged_)
        return;
    if (MouseUp)
        MouseUp(buttonCode(e->button()), shiftCode(e->modifiers()),
                static_cast<float>(e->position().x()), static_cast<float>(e->position().y()));
}

void ListBox::startDrag(Qt::DropActions) {
    dragged_ = true;
    dragging_ = true;
    // A copy only: the entry stays in the list wherever it is dropped.
    QListView::startDrag(Qt::CopyAction);
    dragging_ = false;
}

void ListBox::AcceptText(QDragMoveEvent* e) {
    if (carriesText(e->mimeData()))
        e->acceptProposedAction();
    else
        e->ignore();
}

void ListBox::TakeDrop(QDropEvent* e) {
    if (!carriesText(e->mimeData())) {
        e->ignore();
        return;
    }
    DataObject data{true, e->mimeData()->text().toStdU16String()};
    e->acceptProposedAction();
    // The handler asks the user first; the drag source is told the drop is done before that.
    QTimer::singleShot(0, this, [this, data] {
        if (OLEDragDrop)
            OLEDragDrop(data);
    });
}

void ListBox::dragEnterEvent(QDragEnterEvent* e) {
    AcceptText(e);
}

void ListBox::dragMoveEvent(QDragMoveEvent* e) {
    AcceptText(e);
}

void ListBox::dropEvent(QDropEvent* e) {
    TakeDrop(e);
}

} // namespace runtime::qt
