#include "runtime/qt/entry_model.h"

#include <QMimeData>

namespace runtime::qt {
namespace {

QString rowText(const std::u16string& text) {
    if (static_cast<qsizetype>(text.size()) <= EntryModel::kRowChars)
        return QString::fromStdU16String(text);
    qsizetype cut = EntryModel::kRowChars;
    if (QChar::isHighSurrogate(text[static_cast<size_t>(cut - 1)]))
        --cut;
    return QString(reinterpret_cast<const QChar*>(text.data()), cut) + QChar(0x2026);
}

} // namespace

int EntryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant EntryModel::data(const QModelIndex& index, int role) const {
    const std::u16string* e = Entry(index.row());
    if (!e || !index.isValid() || role != Qt::DisplayRole)
        return {};
    return rowText(*e);
}

Qt::ItemFlags EntryModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}

QStringList EntryModel::mimeTypes() const {
    return {QStringLiteral("text/plain")};
}

QMimeData* EntryModel::mimeData(const QModelIndexList& indexes) const {
    auto* data = new QMimeData;
    if (!indexes.isEmpty())
        if (const std::u16string* e = Entry(indexes.first().row()))
            data->setText(QString::fromStdU16String(*e));
    return data;
}

void EntryModel::Append(const std::u16string& text) {
    int row = static_cast<int>(entries_.size());
    beginInsertRows({}, row, row);
    entries_.push_back(text);
    endInsertRows();
}

void EntryModel::Append(std::vector<std::u16string>&& texts) {
    if (texts.empty())
        return;
    int first = static_cast<int>(entries_.size());
    beginInsertRows({}, first, first + static_cast<int>(texts.size()) - 1);
    if (entries_.empty())
        entries_ = std::move(texts);
    else
        entries_.insert(entries_.end(), std::make_move_iterator(texts.begin()),
                        std::make_move_iterator(texts.end()));
    endInsertRows();
}

void EntryModel::Clear() {
    beginResetModel();
    std::vector<std::u16string>().swap(entries_);
    endResetModel();
}

const std::u16string* EntryModel::Entry(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= entries_.size())
        return nullptr;
    return &entries_[static_cast<size_t>(row)];
}

} // namespace runtime::qt
