#pragma once

#include "dictionary/entries.h"

#include <QAbstractListModel>

#include <string>
#include <string_view>

namespace runtime::qt {

// The list's entries, held once as UTF-16 in the order added; a row shows at most the first
// kRowChars characters of its entry, and the entry itself stays whole.
class EntryModel : public QAbstractListModel {
  public:
    static constexpr qsizetype kRowChars = 1000;

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QModelIndex index(int row, int column = 0, const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

    void Append(std::u16string_view text);
    void Append(dictionary::Entries&& entries);
    void Clear();
    // The empty text for a row that is not there.
    std::u16string_view Entry(int row) const;

  private:
    dictionary::Entries entries_;
};

} // namespace runtime::qt
