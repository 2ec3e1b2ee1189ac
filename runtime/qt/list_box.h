#pragma once

#include "runtime/form_runtime.h"
#include "runtime/qt/entry_model.h"

#include <QListView>

class QScrollBar;

namespace runtime::qt {

// The entry list: a view over the entries in the order added, one selected at a time; it drags
// its pressed entry out as text by itself and hands every text dropped on it to the form,
// moving nothing itself. Its rows reach its right edge, which is the screen's, where a pointer
// pushed against the edge stops: no frame, and the scroll bar on the left.
class ListBox : public QListView, public runtime::ListBox {
  public:
    explicit ListBox(QWidget* parent);

    void AddItem(const std::u16string& text) override { model_.Append(text); }
    void AddItems(dictionary::Entries&& entries) override { model_.Append(std::move(entries)); }
    std::u16string Text() const override;
    int ListIndex() const override;
    void SetListIndex(int index) override;
    int ListCount() const override { return model_.rowCount(); }
    std::u16string List(int index) const override;
    void Clear() override { model_.Clear(); }
    void Move(int left, int top, int width, int height) override;

    bool Dragging() const { return dragging_; }

    // Accepts text, and only text, and hands it on as OLEDragDrop after the drop has been
    // answered; a drag without text is refused, so that its source shows no drop.
    static void AcceptText(QDragMoveEvent* e);
    void TakeDrop(QDropEvent* e);

    QScrollBar* LeftScrollBar() const { return leftBar_; }

  protected:
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    void followScrollBar();

    EntryModel model_;
    QScrollBar* leftBar_;
    bool dragged_ = false; // since the last press
    bool dragging_ = false;
};

} // namespace runtime::qt
