#include "runtime/qt/list_box.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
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

ListBox::ListBox(QWidget* parent)
    : QListView(parent), model_(this), leftBar_(new QScrollBar(Qt::Vertical, this)) {
    setModel(&model_);
    // The view's own bar keeps the range, the steps and the place (the wheel and the keys move
    // it); the bar on the left shows it and moves it.
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    leftBar_->hide();
    QScrollBar* own = verticalScrollBar();
    connect(own, &QScrollBar::rangeChanged, this, [this] { followScrollBar(); });
    connect(own, &QScrollBar::valueChanged, leftBar_, &QScrollBar::setValue);
    connect(leftBar_, &QScrollBar::valueChanged, own, &QScrollBar::setValue);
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

void ListBox::followScrollBar() {
    const QScrollBar* own = verticalScrollBar();
    leftBar_->setRange(own->minimum(), own->maximum());
    leftBar_->setSingleStep(own->singleStep());
    leftBar_->setPageStep(own->pageStep());
    leftBar_->setValue(own->value());
    bool needed = own->maximum() > own->minimum();
    int width = needed ? leftBar_->sizeHint().width() : 0;
    leftBar_->setGeometry(0, 0, width, height());
    leftBar_->setVisible(needed);
    // Only a change: setting the margins lays the view out again.
    if (viewportMargins().left() != width)
        setViewportMargins(width, 0, 0, 0);
}

void ListBox::updateGeometries() {
    QListView::updateGeometries();
    followScrollBar();
}

void ListBox::resizeEvent(QResizeEvent* e) {
    QListView::resizeEvent(e);
    followScrollBar();
}

void ListBox::mousePressEvent(QMouseEvent* e) {
    dragged_ = false;
    // A press on no entry leaves none selected, so that its release pastes nothing.
    if (!indexAt(e->position().toPoint()).isValid()) {
        selectionModel()->clearSelection();
        selectionModel()->clearCurrentIndex();
    }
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
