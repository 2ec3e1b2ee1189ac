#include "runtime/qt/list_box.h"

#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>

namespace runtime::qt {
namespace {

// A row shows at most this much of an entry; laying out megabytes of text for every paint
// would freeze the list. The entry itself stays whole.
constexpr qsizetype kRowChars = 1000;
constexpr int kWholeText = Qt::UserRole;

bool carriesText(const QMimeData* m) {
    if (!m)
        return false;
    const QStringList formats = m->formats();
    for (const QString& f : formats)
        if (f == QLatin1String("text/plain") || f.startsWith(QLatin1String("text/plain;")))
            return true;
    return false;
}

QString rowText(const QString& text) {
    if (text.size() <= kRowChars)
        return text;
    qsizetype cut = kRowChars;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut) + QChar(0x2026);
}

QString wholeText(const QListWidgetItem* item) {
    QVariant whole = item->data(kWholeText);
    return whole.isValid() ? whole.toString() : item->text();
}

QListWidgetItem* itemFor(const QString& text) {
    auto* item = new QListWidgetItem(rowText(text));
    if (text.size() > kRowChars)
        item->setData(kWholeText, text);
    return item;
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

ListBox::ListBox(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSortingEnabled(false);
    setUniformItemSizes(true); // keeps a dictionary of 100,000 entries quick to show
    setDragEnabled(true);
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::CopyAction);
}

std::u16string ListBox::Text() const {
    QListWidgetItem* item = currentItem();
    return item && item->isSelected() ? wholeText(item).toStdU16String() : std::u16string();
}

int ListBox::ListIndex() const {
    QListWidgetItem* item = currentItem();
    return item && item->isSelected() ? currentRow() : -1;
}

void ListBox::SetListIndex(int index) {
    setCurrentRow(index);
}

std::u16string ListBox::List(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? wholeText(it).toStdU16String() : std::u16string();
}

void ListBox::Move(int left, int top, int width, int height) {
    setGeometry(left, top, width, height);
}

void ListBox::AddItem(const std::u16string& text) {
    addItem(itemFor(QString::fromStdU16String(text)));
}

void ListBox::AddItems(const std::vector<std::u16string>& entries) {
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(entries.size()));
    for (const std::u16string& e : entries)
        texts.append(QString::fromStdU16String(e));
    // One call for the common case keeps a large dictionary quick to fill.
    bool anyLong = false;
    for (const QString& t : texts)
        anyLong = anyLong || t.size() > kRowChars;
    if (!anyLong) {
        addItems(texts);
        return;
    }
    for (const QString& t : texts)
        addItem(itemFor(t));
}

void ListBox::mousePressEvent(QMouseEvent* e) {
    dragged_ = false;
    QListWidget::mousePressEvent(e);
}

void ListBox::mouseReleaseEvent(QMouseEvent* e) {
    QListWidget::mouseReleaseEvent(e);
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
    QListWidget::startDrag(Qt::CopyAction);
    dragging_ = false;
}

QMimeData* ListBox::mimeData(const QList<QListWidgetItem*>& items) const {
    auto* data = new QMimeData;
    if (!items.isEmpty())
        data->setText(wholeText(items.first()));
    return data;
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
