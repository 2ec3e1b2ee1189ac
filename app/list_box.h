#pragma once

#include <QListWidget>
#include <QString>

namespace app {

// What a drop carried, read while the drop event lasted.
struct DroppedData {
    bool hasText = false;
    QString text;
};

// The entry list: items in the order added, one selected at a time; it drags its pressed entry
// out as text by itself and hands every text dropped on it to the form, moving nothing itself.
class ListBox : public QListWidget {
    Q_OBJECT
  public:
    explicit ListBox(QWidget* parent);

    QString Text() const; // the selected entry, or the empty text
    bool Dragging() const { return dragging_; }
    void AddItem(const QString& text);
    void AddItems(const QStringList& texts);
    QString ItemText(int index) const; // an entry whole, as it pastes

    // Accepts text, and only text, and hands it on as OLEDragDrop after the drop has been
    // answered; a drag without text is refused, so that its source shows no drop.
    static void AcceptText(QDragMoveEvent* e);
    void TakeDrop(QDropEvent* e);

  signals:
    void MouseUp(int button, int shift, float x, float y);
    void OLEDragDrop(const app::DroppedData& data);

  protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void startDrag(Qt::DropActions supportedActions) override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    bool dragged_ = false; // since the last press
    bool dragging_ = false;
};

} // namespace app
