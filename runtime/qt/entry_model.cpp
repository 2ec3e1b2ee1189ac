/*
 * Feeds a list view from entries_, shortened for display and whole for everything else: data()
 * goes through rowText, while mimeData and Entry give the full text. Both Append forms and Clear
 * change the store between the model's begin and end calls, which is how attached views keep their
 * row counts in step.
 */
#include "runtime/qt/entry_model.h"

#include <QMimeData>

namespace runtime::qt {
namespace {

QString rowText(std::u16string_view text) {
    const auto* units = reinterpret_cast<const QChar*>(text.data());
    if (static_cast<qsizetype>(text.size()) <= EntryModel::kRowChars)
        return QString(units, static_cast<qsizetype>(text.size()));
    qsizetype cut = EntryModel::kRowChars;
    // Lengths are UTF-16 units, and a surrogate pair must not be split. An entry of 1,500 units
    // shows 1,000 and the ellipsis, or 999 and the ellipsis if unit 999, counted from 0, is a high
    // surrogate.
    if (QChar::isHighSurrogate(text[static_cast<size_t>(cut - 1)]))
        --cut;
    return QString(units, cut) + QChar(0x2026);
}

QString wholeText(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

} // namespace

int EntryModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

// The view asks for every row's index when it lays out the list; the inherited one checks
// the row through two more virtual calls each time.
QModelIndex EntryModel::index(int row, int column, const QModelIndex& parent) const {
    if (row < 0 || column != 0 || parent.isValid() || static_cast<size_t>(row) >= entries_.size())
        return {};
    return createIndex(row, 0);
}

QVariant EntryModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || role != Qt::DisplayRole || index.row() < 0 ||
        static_cast<size_t>(index.row()) >= entries_.size())
        return {};
    return rowText(entries_[static_cast<size_t>(index.row())]);
}

Qt::ItemFlags EntryModel::flags(const QModelIndex& index) const {
    // The invalid index stands for the space outside the rows, so drops are enabled there and not
    // on an entry.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled;
}

QStringList EntryModel::mimeTypes() const {
    return {QStringLiteral("text/plain")};
}

QMimeData* EntryModel::mimeData(const QModelIndexList& indexes) const {
    auto* data = new QMimeData;
    if (!indexes.isEmpty()) {
        int row = indexes.first().row();
        if (row >= 0 && static_cast<size_t>(row) < entries_.size())
            data->setText(wholeText(Entry(row)));
    }
    return data;
}

void EntryModel::Append(std::u16string_view text) {
    int row = static_cast<int>(entries_.size());
    beginInsertRows({}, row, row);
    entries_.Append(text);
    endInsertRows();
}

void EntryModel::Append(dictionary::Entries&& entries) {
    // An empty batch would announce a last row before the first, a range beginInsertRows does not
    // allow.
    if (entries.empty())
        return;
    // With 5 entries held and 3 arriving, rows 5 to 7 are announced.
    int first = static_cast<int>(entries_.size());
    beginInsertRows({}, first, first + static_cast<int>(entries.size()) - 1);
    entries_.Append(std::move(entries));
    endInsertRows();
}

void EntryModel::Clear() {
    beginResetModel();
    entries_ = dictionary::Entries();
    endResetModel();
}

// The view returned owns no text, so copy it before the entries change.
std::u16string_view EntryModel::Entry(int row) const {
    if (row < 0 || static_cast<size_t>(row) >= entries_.size())
        return {};
    return entries_[static_cast<size_t>(row)];
}

} // namespace runtime::qt
