#pragma once

#include <QAbstractListModel>

#include <string>
#include <vector>

namespace runtime::qt {

// The list's entries, held once as UTF-16 in the order added; a row shows at most the first
// kRowChars characters of its entry, and the entry itself stays whole.
class EntryModel : public QAbstractListModel {
  public:
    static constexpr qsizetype kRowChars = 1000;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

    void Append(const std::u16string& text);
    void Append(std::vector<std::u16string>&& texts);
    void Clear();
    const std::u16string* Entry(int row) const;

  private:
    std::vector<std::u16string> entries_;
};

} // namespace runtime::qt
